/*
 * Exercises the logic of the skills screen on plain parts assembled by the fixture, without the
 * builders and without drawing. A test makes a career, hands it to Show, then selects, takes,
 * undoes or switches tabs by click or direct call, and reads labels, colours and enabled flags.
 * The screen and the test share the career, so placements made on one side are seen on the other.
 * A listener on Changed records the save file at each notification, which lets the tests check
 * both how often the screen reports a change and that saving comes first.
 */
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "core/progression/skills.h"
#include "game/screens/skills_screen.h"
#include "tests/game/screens/screen_fixture.h"
#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::SkillPath;
using Testing::ScreenParts;

// SetUp fills Tabs, Scrolls and Pages in this order, and TabOf and ScrollOf index them by the
// enum's numeric value. The two must agree: Momentum is 0, Guard 1, and so on. A path out of place
// here would make the helpers return another path's widgets.
constexpr SkillPath Paths[] = {SkillPath::Momentum, SkillPath::Guard, SkillPath::Essence, SkillPath::Mana,
                               SkillPath::Resonance};

// The whole tree as a scene would set it: five tabs, pages and scroll views, and a card per node.
class SkillsScreenTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Stays open until SetUp returns, so the whole screen is assembled inside one scope and no
        // test shows it before the scope has closed.
        Engine::World::BuildScope scope(parts.World);
        screen = &parts.Object("Skills").AddComponent<SkillsScreen>();
        // The group sits on the screen's own object; the tests read its alpha and raycast flags to
        // tell shown from hidden.
        screen->Group = parts.Group(screen->Owner());
        screen->Header = &parts.Text("Header");
        for (SkillPath path : Paths) {
            const std::string name = "Path" + std::to_string(static_cast<int>(path));
            screen->Tabs.push_back({path, &parts.Button(name + "Tab"), &parts.Image(name + "Emblem"),
                                    &parts.Text(name + "Points"), &parts.Image(name + "Marker")});
            Engine::ScrollView& scroll = parts.Scroll(name + "Scroll");
            screen->Scrolls.push_back(scroll);
            // The page is the very object that carries the scroll view, so switching a page off
            // takes its scroll view along.
            screen->Pages.push_back(&scroll.Owner());
        }
        for (const Core::Node& node : Core::Skills::All()) {
            // Widgets are named after the node's id, and the card keeps that id, by which CardOf
            // finds it later.
            screen->Cards.push_back({node.Id, node.Path, node.Rung, node.Rank, &parts.Button(node.Id),
                                     &parts.Image(node.Id + "Art"), &parts.Image(node.Id + "Lit"),
                                     &parts.Image(node.Id + "Glow")});
        }
        screen->DetailName = &parts.Text("DetailName");
        screen->DetailLine = &parts.Text("DetailLine");
        screen->DetailPrice = &parts.Text("DetailPrice");
        screen->TakeButton = &parts.Button("Take");
        screen->TakeLabel = &parts.Text("TakeLabel");
        screen->UndoButton = &parts.Button("Undo");
        screen->UndoLabel = &parts.Text("UndoLabel");
        screen->CloseButton = &parts.Button("Close");
        // Reads the file at the moment of the notification. An entry that equals the career's
        // serialized text therefore proves that the save was finished before listeners were told;
        // with the order reversed, the entry would hold the earlier content.
        screen->Changed.Add([this] { savedWhenChanged.push_back(ReadFile("career.txt")); });
    }

    const SkillsScreen::Tab& TabOf(SkillPath path) const {
        return screen->Tabs[static_cast<std::size_t>(path)];
    }
    const SkillsScreen::Card& CardOf(std::string_view id) const {
        for (const auto& card : screen->Cards)
            if (card.Id == id) return card;
        // A mistyped id stops the test with its name in the message, instead of handing back a
        // wrong card.
        throw std::invalid_argument("no card " + std::string(id));
    }
    Engine::ScrollView& ScrollOf(SkillPath path) const {
        return *screen->Scrolls[static_cast<std::size_t>(path)];
    }
    std::string Text(const Engine::Ref<Engine::Label>& label) const { return label->Text; }
    void Tap(std::string_view id) { ScreenParts::Click(*CardOf(id).Button); }
    void TapTab(SkillPath path) { ScreenParts::Click(*TabOf(path).Button); }
    // Reads the flag alone; a label of TAKE does not mean that the button is on, as with nothing
    // selected.
    bool TakeEnabled() const { return screen->TakeButton->Interactable; }
    // Places nodes straight on the career, as a build would have them.
    static void Place(Core::Career& career, std::initializer_list<std::string_view> ids) {
        // Assign gets the node's full cost, so the placement is complete. The id must be a known
        // one, as the result of Find is used directly. A failed ASSERT leaves only this helper,
        // which is why it returns void; the calling test carries on.
        for (std::string_view id : ids) ASSERT_TRUE(career.Assign(id, Core::Skills::Find(id)->Cost)) << id;
    }

    // Owns the world and with it all the widgets; the screen pointer below is borrowed from it.
    ScreenParts parts;
    SkillsScreen* screen = nullptr;
    // One entry per Changed notification, so its size doubles as a count of them.
    std::vector<std::string> savedWhenChanged;
};

TEST_F(SkillsScreenTest, StartsHiddenAndTheCloseButtonHidesIt) {
    EXPECT_FALSE(screen->Showing());
    // Nothing has called Hide yet: the screen must reach this state by itself once it is built.
    EXPECT_EQ(screen->Group->Alpha, 0);
    auto career = std::make_shared<Core::Career>();
    screen->Show(career);
    EXPECT_TRUE(screen->Showing());
    EXPECT_TRUE(screen->Group->BlocksRaycasts);
    ScreenParts::Click(*screen->CloseButton);
    EXPECT_FALSE(screen->Showing());
    EXPECT_FALSE(screen->Group->Interactable);
}

TEST_F(SkillsScreenTest, ACareerWithoutPointsShowsTheHintAndOnlyTheOpenTabLit) {
    auto career = std::make_shared<Core::Career>();
    screen->Show(career);
    // The escaped bytes C2 B7 are the middle dot in UTF-8. The space after them matters, because a
    // hex digit there would be read as part of the escape.
    EXPECT_EQ(Text(screen->Header), "NO POINTS YET   \xC2\xB7   CHALLENGES PAY THEM");
    for (SkillPath path : Paths) {
        SCOPED_TRACE(static_cast<int>(path));
        // Momentum is the path that is open before any tab has been tapped.
        const bool open = path == SkillPath::Momentum;
        const SkillsScreen::Tab& tab = TabOf(path);
        EXPECT_EQ(tab.Emblem->Colour, open ? screen->TabLit : screen->TabIdle);
        EXPECT_FLOAT_EQ(tab.Emblem->GetTransform().LocalScale().x, open ? 1.12f : 1);
        EXPECT_FLOAT_EQ(tab.Emblem->GetTransform().LocalScale().y, open ? 1.12f : 1);
        EXPECT_EQ(tab.Marker->Enabled(), open);
        EXPECT_EQ(Text(tab.Points), "");
        EXPECT_EQ(tab.Points->Colour, screen->PointsIdle);
        EXPECT_EQ(screen->Pages[static_cast<std::size_t>(path)]->ActiveSelf(), open);
    }
    EXPECT_EQ(Text(screen->DetailName), "");
    EXPECT_EQ(Text(screen->DetailLine), "Tap a rune.");
    // With no selection the button keeps its plain word but is off.
    EXPECT_FALSE(TakeEnabled());
    EXPECT_EQ(Text(screen->TakeLabel), "TAKE");
    EXPECT_FALSE(screen->UndoButton->Interactable);
    EXPECT_EQ(Text(screen->UndoLabel), "UNDO");
    // Without points a root is held back by points alone, so it is drawn open; its second rank is locked.
    EXPECT_EQ(CardOf("momentum.edge").Art->Colour, screen->CardOpen);
    EXPECT_EQ(CardOf("momentum.edge2").Art->Colour, screen->CardLocked);
}

TEST_F(SkillsScreenTest, TakingARootSavesLightsItsCardCountsItOnItsTabAndThenTellsTheTitle) {
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave", "seven"}));  // 4 points
    screen->Show(career);
    Tap("momentum.edge");
    EXPECT_EQ(screen->Selected(), "momentum.edge");
    EXPECT_EQ(Text(screen->DetailName), "EDGE   \xC2\xB7   1 POINT");
    EXPECT_EQ(Text(screen->DetailLine), "Attack stones hit 10 % harder.");
    EXPECT_EQ(Text(screen->DetailPrice), "");
    EXPECT_TRUE(TakeEnabled());
    EXPECT_EQ(Text(screen->TakeLabel), "TAKE");
    EXPECT_TRUE(CardOf("momentum.edge").Glow->Enabled());
    EXPECT_FALSE(CardOf("momentum.edge").Lit->Enabled());
    // Selecting only changes what is displayed; it neither saves nor notifies.
    EXPECT_TRUE(savedWhenChanged.empty());

    ScreenParts::Click(*screen->TakeButton);
    // Asserted, because the next lines read entry 0.
    ASSERT_EQ(savedWhenChanged.size(), 1u);
    EXPECT_EQ(savedWhenChanged[0], career->Serialize());
    EXPECT_NE(savedWhenChanged[0].find("momentum.edge"), std::string::npos);
    EXPECT_TRUE(CardOf("momentum.edge").Lit->Enabled());
    EXPECT_EQ(CardOf("momentum.edge").Art->Colour, screen->CardTaken);
    EXPECT_EQ(Text(TabOf(SkillPath::Momentum).Points), "1 PT");
    EXPECT_EQ(TabOf(SkillPath::Momentum).Points->Colour, screen->PointsLit);
    // Four points earned and one spent on the root: 4 - 1 = 3 left to place, 1 of 4 placed.
    EXPECT_EQ(Text(screen->Header), "TO PLACE  3   \xC2\xB7   PLACED  1 / 4");
    EXPECT_EQ(Text(screen->TakeLabel), "TAKEN");
    EXPECT_FALSE(TakeEnabled());
    // The second rank is open now, and costs two.
    EXPECT_EQ(CardOf("momentum.edge2").Art->Colour, screen->CardOpen);
    Tap("momentum.edge2");
    EXPECT_EQ(Text(screen->DetailName), "EDGE II   \xC2\xB7   2 POINTS");
    ScreenParts::Click(*screen->TakeButton);
    // The tab adds up costs rather than nodes: 1 for the first rank and 2 for the second make 3,
    // and the word turns plural.
    EXPECT_EQ(Text(TabOf(SkillPath::Momentum).Points), "3 PTS");
}

TEST_F(SkillsScreenTest, ANodeThatCannotBeTakenSaysWhyAndIsDrawnLockedOnlyWhenWaitingCannotHelp) {
    struct Case {
        const char* name;
        std::vector<std::string_view> placed;  // on a career with every challenge done
        bool poor;                             // a career of one point instead
        std::string_view node;
        std::string label;
        bool locked;  // drawn locked rather than open
    };
    const std::vector<Case> cases = {
        {.name = "the rung below missing",
         .placed = {},
         .poor = false,
         .node = "momentum.edge2",
         .label = "NEEDS THE RUNG BELOW",
         .locked = true},
        {.name = "a charge without the rung below",
         .placed = {},
         .poor = false,
         .node = "momentum.rampage",
         .label = "NEEDS THE RUNG BELOW",
         .locked = true},
        {.name = "not enough points",
         .placed = {"momentum.edge"},
         .poor = true,
         .node = "momentum.edge2",
         .label = "NOT ENOUGH POINTS",
         .locked = false},
    };
    // The screen is reused while the career is new in each round, so Show must replace all that
    // the previous case left on display.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto career =
            std::make_shared<Core::Career>(c.poor ? Testing::CareerWith({"weave"}) : Testing::FullCareer());
        // In the last case this uses up the single point. The rung below is then held and only the
        // 2 points for "momentum.edge2" are missing, which more challenges could bring, so the
        // card stays open.
        for (std::string_view id : c.placed) Place(*career, {id});
        screen->Show(career);
        screen->Select(c.node);
        EXPECT_EQ(Text(screen->TakeLabel), c.label);
        // None of the three labels is TAKE, so the button must be off in each round.
        EXPECT_EQ(TakeEnabled(), c.label == "TAKE");
        EXPECT_EQ(CardOf(c.node).Art->Colour, c.locked ? screen->CardLocked : screen->CardOpen);
        // Called directly, since a disabled button would not show whether Take itself refuses.
        screen->Take();  // refused: nothing is saved or told
        EXPECT_TRUE(savedWhenChanged.empty());
    }
}

TEST_F(SkillsScreenTest, AThirdChargeIsRefusedButItsCardStaysOpen) {
    auto career = std::make_shared<Core::Career>(Testing::FullCareer());
    // Two charges by direct placement (the build reads placements as they are), and the rung under a third.
    const std::string_view guardCharge = Core::Skills::At(SkillPath::Guard, Core::Rung::Charge, 1)->Id;
    const std::string_view essencePower = Core::Skills::At(SkillPath::Essence, Core::Rung::Power, 1)->Id;
    const std::string_view essenceCharge = Core::Skills::At(SkillPath::Essence, Core::Rung::Charge, 1)->Id;
    // With the power rung in place, the missing rung is ruled out as a reason, and a full career
    // rules out the points. What remains is the limit of two charges.
    Place(*career, {"momentum.rampage", guardCharge, essencePower});
    screen->Show(career);
    TapTab(SkillPath::Essence);
    Tap(essenceCharge);
    EXPECT_EQ(Text(screen->TakeLabel), "TWO CHARGES ALREADY");
    EXPECT_FALSE(TakeEnabled());
    // Drawn open although it is refused: the rung below is held, and locked is kept for cards that
    // lack it.
    EXPECT_EQ(CardOf(essenceCharge).Art->Colour, screen->CardOpen);
}

TEST_F(SkillsScreenTest, RefusalWords) {
    // Covers the refusals by name and one value outside them; 99 has no enumerator and must fall
    // back to the plain word.
    const std::vector<std::pair<Core::BuildRefusal, std::string>> cases = {
        {Core::BuildRefusal::None, "TAKE"},
        {Core::BuildRefusal::Unknown, "TAKE"},
        {Core::BuildRefusal::Taken, "TAKEN"},
        {Core::BuildRefusal::Missing, "NEEDS THE RUNG BELOW"},
        {Core::BuildRefusal::ThirdCharge, "TWO CHARGES ALREADY"},
        {Core::BuildRefusal::Budget, "NOT ENOUGH POINTS"},
        {static_cast<Core::BuildRefusal>(99), "TAKE"},
    };
    for (const auto& [why, word] : cases) EXPECT_EQ(SkillsScreen::Word(why), word) << static_cast<int>(why);
}

TEST_F(SkillsScreenTest, UndoCountsTheLatestPlacementsUpToTheDepthAndWithdrawsThem) {
    auto career = std::make_shared<Core::Career>(Testing::FullCareer());
    screen->Show(career);
    for (std::string_view id :
         {"momentum.edge", "momentum.edge2", "momentum.affinity", "momentum.affinity2"}) {
        // Take acts on the current selection, so each node is selected right before it is taken.
        screen->Select(id);
        screen->Take();
    }
    // Four nodes were taken but only the latest three can be undone.
    EXPECT_EQ(Text(screen->UndoLabel), "UNDO  (3)");
    EXPECT_TRUE(screen->UndoButton->Interactable);
    // Drops the four entries from the takes, so the counts below are those of the undos alone.
    savedWhenChanged.clear();

    ScreenParts::Click(*screen->UndoButton);
    ASSERT_EQ(savedWhenChanged.size(), 1u);
    EXPECT_EQ(savedWhenChanged[0], career->Serialize());
    // The latest placement is withdrawn first, here "momentum.affinity2", the last one taken.
    EXPECT_FALSE(CardOf("momentum.affinity2").Lit->Enabled());
    EXPECT_EQ(Text(screen->UndoLabel), "UNDO  (2)");
    screen->Undo();
    screen->Undo();
    EXPECT_EQ(Text(screen->UndoLabel), "UNDO");
    EXPECT_FALSE(screen->UndoButton->Interactable);
    // One undo by click and two by call make three notifications, each having removed one
    // placement.
    EXPECT_EQ(savedWhenChanged.size(), 3u);
    screen->Undo();  // nothing left to undo: no save, no change told
    EXPECT_EQ(savedWhenChanged.size(), 3u);
    // The first of the four takes lies beyond the undo depth, so it stays on the career.
    EXPECT_TRUE(CardOf("momentum.edge").Lit->Enabled());
}

TEST_F(SkillsScreenTest, APriceShowsInTheHarmColourAndNoPriceLeavesTheLineEmpty) {
    auto career = std::make_shared<Core::Career>(Testing::FullCareer());
    screen->Show(career);
    screen->Select("momentum.break");
    EXPECT_EQ(Text(screen->DetailPrice), "Price: Guard holds 10 less.");
    EXPECT_EQ(screen->DetailPrice->Colour, screen->Harm);
    screen->Select("momentum.edge");
    // Moving from a node with a price to one without must clear the line, or the old price would
    // remain beside the new node.
    EXPECT_EQ(Text(screen->DetailPrice), "");
}

TEST_F(SkillsScreenTest, SelectingNothingKnownOrANodeOfAnotherPathLeavesNoSelection) {
    auto career = std::make_shared<Core::Career>(Testing::FullCareer());
    screen->Show(career);
    screen->Select("momentum.edge");
    // An id that matches no node clears the selection instead of keeping the earlier one, and the
    // detail line returns to its prompt.
    screen->Select("momentum.nosuch");
    EXPECT_FALSE(screen->Selected());
    EXPECT_EQ(Text(screen->DetailLine), "Tap a rune.");
    EXPECT_FALSE(CardOf("momentum.edge").Glow->Enabled());

    const std::string_view guardRoot = Core::Skills::At(SkillPath::Guard, Core::Rung::Root, 1)->Id;
    screen->Select("momentum.edge");
    // Selecting a node of a path that is not open switches to its tab, and the switch leaves
    // nothing selected: the player has to tap the node again on the new page.
    screen->Select(guardRoot);
    EXPECT_EQ(screen->Open(), SkillPath::Guard);
    EXPECT_FALSE(screen->Selected());
    EXPECT_TRUE(screen->Pages[1]->ActiveSelf());

    ScreenParts::Click(*screen->TakeButton);  // disabled: nothing selected
    // The direct call gets past the disabled button and must refuse by itself when nothing is
    // selected.
    screen->Take();
    EXPECT_TRUE(savedWhenChanged.empty());
}

TEST_F(SkillsScreenTest, WithoutACareerNothingIsDrawnOrTaken) {
    // Show has not been called, so there is no career. Each of these calls must return without
    // using one, and the header stays as empty as the fixture made it.
    screen->ShowPath(SkillPath::Mana);
    screen->Select("momentum.edge");
    screen->Take();
    screen->Undo();
    EXPECT_EQ(Text(screen->Header), "");
    EXPECT_TRUE(savedWhenChanged.empty());
}

TEST_F(SkillsScreenTest, AnotherTabOpensAtItsRootsAndClosingAndReopeningKeepsTheTabAndItsScroll) {
    auto career = std::make_shared<Core::Career>(Testing::FullCareer());
    // Moved to 1, the end away from the roots, so that the 0 found after Show is the screen's own
    // doing and not just the starting value.
    ScrollOf(SkillPath::Momentum).SetVerticalNormalizedPosition(1);
    screen->Show(career);
    // The first page opens at its roots too, as every page does the first time.
    EXPECT_FLOAT_EQ(ScrollOf(SkillPath::Momentum).VerticalNormalizedPosition(), 0);

    screen->Select("momentum.edge");
    // Again moved off 0 beforehand, to prove that the first opening of a page scrolls it to the
    // roots.
    ScrollOf(SkillPath::Guard).SetVerticalNormalizedPosition(1);
    TapTab(SkillPath::Guard);
    EXPECT_EQ(screen->Open(), SkillPath::Guard);
    // The selected node belongs to the page just left, so the switch drops it.
    EXPECT_FALSE(screen->Selected());
    EXPECT_FLOAT_EQ(ScrollOf(SkillPath::Guard).VerticalNormalizedPosition(), 0);
    EXPECT_TRUE(TabOf(SkillPath::Guard).Marker->Enabled());
    EXPECT_FALSE(TabOf(SkillPath::Momentum).Marker->Enabled());
    EXPECT_EQ(TabOf(SkillPath::Momentum).Emblem->Colour, screen->TabIdle);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(screen->Pages[i]->ActiveSelf(), i == 1) << i;

    // The tab open again while showing keeps where the player scrolled.
    ScrollOf(SkillPath::Guard).SetVerticalNormalizedPosition(0.5f);
    TapTab(SkillPath::Guard);
    EXPECT_FLOAT_EQ(ScrollOf(SkillPath::Guard).VerticalNormalizedPosition(), 0.5f);

    screen->Hide();
    // Show scrolls a page to its roots only on its first opening. Guard has been opened before, so
    // both the tab and the 0.5 survive being hidden.
    screen->Show(career);
    EXPECT_EQ(screen->Open(), SkillPath::Guard);
    EXPECT_FLOAT_EQ(ScrollOf(SkillPath::Guard).VerticalNormalizedPosition(), 0.5f);

    // Opened while hidden, a page goes back to its roots.
    screen->Hide();
    // The same call on the open path gives another result here because the screen is hidden: while
    // showing it would keep the 0.5, now it returns to 0.
    screen->ShowPath(SkillPath::Guard);
    EXPECT_FLOAT_EQ(ScrollOf(SkillPath::Guard).VerticalNormalizedPosition(), 0);
}

}  // namespace
}  // namespace Ombrel::Game
