/*
 * Draws the skill tree from the bound career and turns taps into placements. Taps on tabs, cards,
 * take and undo change the open path, the selection or the career, and Redraw then repaints
 * header, tabs, cards and detail together. Tabs and cards share one Build worked out per redraw,
 * while Core::Build decides what may be taken. After a placement or an undo the career goes to
 * CareerStore, the screen is redrawn and then Changed is raised. Until Show binds a career,
 * Redraw, Take and Undo do nothing.
 */
#include "game/screens/skills_screen.h"

#include "game/storage/career_store.h"

namespace Ombrel::Game {

namespace {
constexpr float OpenTabScale = 1.12f;

// The path's number is the index into Pages, Scrolls and _placed, so those must follow the enum's
// order.
std::size_t IndexOf(Core::SkillPath path) {
    return static_cast<std::size_t>(path);
}
}  // namespace

// Handlers are bound once here and copy the path or id rather than pointing at the tab or card, so
// Tabs and Cards must be filled before waking; one added later gets no handler.
void SkillsScreen::Awake() {
    if (CloseButton) CloseButton->OnClick.Add([this] { Hide(); });
    if (TakeButton) TakeButton->OnClick.Add([this] { Take(); });
    if (UndoButton) UndoButton->OnClick.Add([this] { Undo(); });
    for (const Tab& tab : Tabs) {
        if (tab.Button) tab.Button->OnClick.Add([this, path = tab.Path] { ShowPath(path); });
    }
    for (const Card& card : Cards) {
        if (card.Button) card.Button->OnClick.Add([this, id = card.Id] { Select(id); });
    }
    // An override must still call the base, which presses the starting flag onto the group.
    ScreenGroup::Awake();
}

std::string SkillsScreen::Word(Core::BuildRefusal why) {
    switch (why) {
        case Core::BuildRefusal::Taken:
            return "TAKEN";
        case Core::BuildRefusal::Missing:
            return "NEEDS THE RUNG BELOW";
        case Core::BuildRefusal::ThirdCharge:
            return "TWO CHARGES ALREADY";
        case Core::BuildRefusal::Budget:
            return "NOT ENOUGH POINTS";
        // Other reasons keep the usual word; RedrawDetail has already disabled the button for a
        // refusal.
        default:
            return "TAKE";
    }
}

void SkillsScreen::Show(std::shared_ptr<Core::Career> career) {
    _career = std::move(career);
    // Marked showing first, so that opening the same path again keeps where its page was scrolled.
    SetShowing(true);
    // ShowPath clears the selection only on a change of path, and the path passed here is the one
    // already open.
    _selected.reset();
    ShowPath(_open);
}

void SkillsScreen::ShowPath(Core::SkillPath path) {
    const bool changed = path != _open;
    if (changed) _selected.reset();
    _open = path;
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        if (Pages[i]) Pages[i]->SetActive(i == IndexOf(path));
    }
    // The page goes back to its roots on a change of path, while the screen is hidden, or the
    // first time; tapping the open tab again leaves the scroll where the player put it.
    if (changed || !Showing() || !_placed[IndexOf(path)]) ScrollToRoots(path);
    Redraw();
}

void SkillsScreen::ScrollToRoots(Core::SkillPath path) {
    const std::size_t index = IndexOf(path);
    if (index < _placed.size()) _placed[index] = true;
    // The roots sit at the bottom of a page, the charge at its top.
    if (index < Scrolls.size() && Scrolls[index]) Scrolls[index]->SetVerticalNormalizedPosition(0);
}

void SkillsScreen::Select(std::string_view nodeId) {
    const Core::Node* node = Core::Skills::Find(nodeId);
    if (node) {
        _selected = std::string(nodeId);
    } else {
        _selected.reset();
    }
    if (node && node->Path != _open) {
        ShowPath(node->Path);
    } else {
        Redraw();
    }
}

void SkillsScreen::Take() {
    if (!_career || !_selected) return;
    if (Core::Build::Take(_career.get(), *_selected)) {
        CareerStore::Save(*_career);
        Redraw();
        Changed.Raise();
    } else {
        Redraw();  // the refusal shows on the take label
    }
}

void SkillsScreen::Undo() {
    if (!_career || !_career->Undo()) return;
    CareerStore::Save(*_career);
    Redraw();
    Changed.Raise();
}

void SkillsScreen::Redraw() {
    if (!_career) return;
    const Core::Build build = Core::Build::Of(_career.get());
    const Core::Career& career = *_career;

    if (Header) {
        Header->Text = career.Earned() <= 0
                           ? "NO POINTS YET" + std::string(ScreenText::Dot) + "CHALLENGES PAY THEM"
                           : "TO PLACE  " + std::to_string(career.Spendable()) +
                                 std::string(ScreenText::Dot) + "PLACED  " + std::to_string(career.Spent()) +
                                 " / " + std::to_string(career.Budget());
    }
    for (const Tab& tab : Tabs) RedrawTab(tab, build);
    for (const Card& card : Cards) RedrawCard(card, build);
    RedrawDetail();

    // With 2 placements to undo the label reads "UNDO  (2)"; at zero the word stands alone and the
    // button is disabled.
    const int undoable = career.Undoable();
    if (UndoButton) UndoButton->Interactable = undoable > 0;
    ScreenText::Set(UndoLabel, undoable <= 0 ? "UNDO" : "UNDO  (" + std::to_string(undoable) + ")");
}

// Sums the costs of the path's nodes in the build: costs 1 and 2 show "3 PTS", a single 1 shows "1
// PT", and nothing placed leaves the label empty.
void SkillsScreen::RedrawTab(const Tab& tab, const Core::Build& build) const {
    int placed = 0;
    for (const Core::Node* node : build.Nodes()) {
        if (node->Path == tab.Path) placed += node->Cost;
    }
    const bool open = tab.Path == _open;
    if (tab.Emblem) {
        tab.Emblem->Colour = placed > 0 || open ? TabLit : TabIdle;
        const float scale = open ? OpenTabScale : 1.0f;
        tab.Emblem->GetTransform().SetLocalScale({scale, scale});
    }
    ScreenText::Set(tab.Points, placed <= 0 ? std::string() : ScreenText::Counted(placed, "PT"),
                    placed > 0 ? PointsLit : PointsIdle);
    if (tab.Marker) tab.Marker->SetEnabled(open);
}

void SkillsScreen::RedrawCard(const Card& card, const Core::Build& build) const {
    // Settled first, because a Taken refusal from CanTake would count as not open and draw the
    // card locked.
    const bool taken = build.Has(card.Id);
    if (card.Art) {
        Engine::Colour colour = CardTaken;
        if (!taken) {
            const Core::BuildCheck check = Core::Build::CanTake(_career.get(), card.Id);
            // Points and the charge limit can change; a missing rung below or an unknown id cannot
            // by waiting, so only those cards are drawn locked.
            const bool open = check.Ok || check.Why == Core::BuildRefusal::ThirdCharge ||
                              check.Why == Core::BuildRefusal::Budget;
            colour = open ? CardOpen : CardLocked;
        }
        card.Art->Colour = colour;
    }
    // Taken and open cards have the same default colour, so this picture tells them apart.
    if (card.Lit) card.Lit->SetEnabled(taken);
    if (card.Glow) card.Glow->SetEnabled(_selected && card.Id == *_selected);
}

// Reads _career without a check, relying on Redraw, its one caller, to return early when there is
// none.
void SkillsScreen::RedrawDetail() {
    const Core::Node* node = _selected ? Core::Skills::Find(*_selected) : nullptr;
    if (!node) {
        ScreenText::Set(DetailName, "");
        ScreenText::Set(DetailLine, "Tap a rune.");
        ScreenText::Set(DetailPrice, "");
        if (TakeButton) TakeButton->Interactable = false;
        ScreenText::Set(TakeLabel, "TAKE");
        return;
    }
    ScreenText::Set(DetailName, ScreenText::Upper(node->Name) + std::string(ScreenText::Dot) +
                                    ScreenText::Counted(node->Cost, "POINT"));
    ScreenText::Set(DetailLine, node->Line + ".");
    if (node->Price) {
        ScreenText::Set(DetailPrice, "Price: " + *node->Price + ".", Harm);
    } else {
        ScreenText::Set(DetailPrice, "");
    }
    const Core::BuildCheck can = Core::Build::CanTake(_career.get(), node->Id);
    if (TakeButton) TakeButton->Interactable = can.Ok;
    ScreenText::Set(TakeLabel, can.Ok ? "TAKE" : Word(can.Why));
}

}  // namespace Ombrel::Game
