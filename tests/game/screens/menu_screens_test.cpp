/*
 * Builds menu screens from bare parts in a small world, presses their buttons and checks texts,
 * colours, visibility and how often callbacks ran. Small fixtures wire one screen each to its
 * labels and buttons inside a build scope, and keep raw pointers to them that hold while the
 * fixture's world lives. The confirm dialog ties much of it together: the pause and rewards
 * screens hand it an action, and the tests check that this action is dropped on a no, on a
 * replacement and when the asking screen closes. The rankings tests feed ledgers of made-up runs,
 * and the rewards tests also look at the saved career file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/progression/challenge.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/pause_screen.h"
#include "game/screens/rankings_screen.h"
#include "game/screens/rewards_screen.h"
#include "game/screens/tutorial_menu.h"
#include "game/screens/tutorial_panel.h"
#include "tests/game/screens/screen_fixture.h"
#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

using Testing::ScreenParts;

// The three fields are compared in both directions, so a group left half faded fails, and so does
// a hidden one that still catches clicks.
void ExpectShown(const Engine::CanvasGroup& group, bool shown) {
    EXPECT_EQ(group.Alpha, shown ? 1.0f : 0.0f);
    EXPECT_EQ(group.Interactable, shown);
    EXPECT_EQ(group.BlocksRaycasts, shown);
}

// Puts four unrelated screen types through one check: hidden at first, shown, then hidden again,
// judged by the canvas group alone.
TEST(ScreenGroupTest, EveryScreenStartsHiddenAndShowsAndHidesThroughItsGroup) {
    ScreenParts parts;
    std::vector<std::pair<Engine::CanvasGroup*, std::function<void(bool)>>> screens;
    {
        Engine::World::BuildScope scope(parts.World);
        // The auto parameters let each screen type in, and the pair of lambdas evens out their
        // Show signatures, since the dialog's takes texts. The vector then holds one plain
        // function per screen.
        auto add = [&](auto& screen, auto show, auto hide) {
            auto& group = parts.Group(screen.Owner());
            screen.Group = group;
            // show and hide are copied because they end with this call. screen is itself a
            // reference, so capturing it binds to the component in the world, which is still there
            // when the loop below runs.
            screens.emplace_back(&group,
                                 [&screen, show, hide](bool on) { on ? show(screen) : hide(screen); });
        };
        add(
            parts.Object("Pause").AddComponent<PauseScreen>(), [](auto& s) { s.Show(); },
            [](auto& s) { s.Hide(); });
        add(
            parts.Object("Menu").AddComponent<TutorialMenu>(), [](auto& s) { s.Show(); },
            [](auto& s) { s.Hide(); });
        add(
            parts.Object("Panel").AddComponent<TutorialPanel>(), [](auto& s) { s.Show(); },
            [](auto& s) { s.Hide(); });
        // The dialog gets no action here: a null one must not keep it from showing.
        add(
            parts.Object("Confirm").AddComponent<ConfirmDialog>(),
            [](auto& s) { s.Show("t", "b", "y", nullptr, "n"); }, [](auto& s) { s.Hide(); });
    }
    for (auto& [group, show] : screens) {
        ExpectShown(*group, false);
        show(true);
        ExpectShown(*group, true);
        show(false);
        ExpectShown(*group, false);
    }
}

// Showing() has to come from the screen's own flag, because there is no group here to read it from
// or write it to.
TEST(ScreenGroupTest, AScreenWithoutAGroupStillKeepsItsFlag) {
    ScreenParts parts;
    auto& pause = parts.Object("Pause").AddComponent<PauseScreen>();
    EXPECT_FALSE(pause.Showing());
    pause.Show();
    EXPECT_TRUE(pause.Showing());
}

TEST(TutorialMenuTest, LessonButtonsChooseTheirIndexAndTheAllButtonTheChain) {
    ScreenParts parts;
    TutorialMenu* menu = nullptr;
    std::vector<Engine::Button*> lessons;
    Engine::Button* all = nullptr;
    Engine::Button* close = nullptr;
    {
        Engine::World::BuildScope scope(parts.World);
        menu = &parts.Object("Menu").AddComponent<TutorialMenu>();
        // All four buttons exist, though the second is not given to the menu, so the test can
        // click it and see that nothing is chosen.
        for (int i = 0; i < 4; ++i) lessons.push_back(&parts.Button("Lesson" + std::to_string(i)));
        // A slot the scene left empty is skipped, and the buttons after it keep their index.
        menu->LessonButtons = {lessons[0], nullptr, lessons[2], lessons[3]};
        all = &parts.Button("All");
        close = &parts.Button("Close");
        menu->AllButton = all;
        menu->CloseButton = close;
    }
    std::vector<int> chosen;
    menu->Chosen.Add([&](int lesson) { chosen.push_back(lesson); });
    ScreenParts::Click(*lessons[3]);
    ScreenParts::Click(*lessons[1]);
    ScreenParts::Click(*lessons[0]);
    ScreenParts::Click(*all);
    // The clicks were 3, 1, 0 and All. Button 1 is not wired and leaves no entry, button 3 still
    // reports 3 in spite of the gap before it, and -1 stands for the whole chain.
    EXPECT_EQ(chosen, (std::vector<int>{3, 0, -1}));

    menu->Show();
    ScreenParts::Click(*close);
    EXPECT_FALSE(menu->Showing());
}

TEST(TutorialPanelTest, SaysTheCaptionAndMarksTheStepUnderTheUpperCasedTitle) {
    ScreenParts parts;
    auto& panel = parts.Object("Panel").AddComponent<TutorialPanel>();
    auto& caption = parts.Text("Caption", "old");
    auto& progress = parts.Text("Progress");
    panel.Caption = caption;
    panel.Progress = progress;
    panel.Say("Swap two stones.");
    EXPECT_EQ(caption.Text, "Swap two stones.");
    // An empty caption is a text like any other: it clears the label and does not leave the former
    // words standing.
    panel.Say("");
    EXPECT_EQ(caption.Text, "");
    // Only the ASCII letters are raised. The accented letter takes two bytes and must come through
    // unchanged, so "étude" becomes "éTUDE"; changing those bytes one by one could break the
    // character.
    panel.Mark("Weaving \xC3\xa9tude", 2, 5);
    EXPECT_EQ(progress.Text, "WEAVING \xC3\xa9TUDE   \xC2\xB7   2 / 5");
}

// A confirm dialog with every label and button wired. parts is declared first, so the world exists
// before the constructor builds in it, and it owns what the pointers refer to.
struct Dialog {
    ScreenParts parts;
    ConfirmDialog* dialog = nullptr;
    Engine::Label *title = nullptr, *body = nullptr, *yesLabel = nullptr, *noLabel = nullptr;
    Engine::Button *yes = nullptr, *no = nullptr;

    Dialog() {
        Engine::World::BuildScope scope(parts.World);
        dialog = &parts.Object("Confirm").AddComponent<ConfirmDialog>();
        dialog->Group = parts.Group(dialog->Owner());
        dialog->Title = title = &parts.Text("Title");
        dialog->Body = body = &parts.Text("Body");
        dialog->YesLabel = yesLabel = &parts.Text("YesLabel");
        dialog->NoLabel = noLabel = &parts.Text("NoLabel");
        dialog->YesButton = yes = &parts.Button("Yes");
        dialog->NoButton = no = &parts.Button("No");
    }
};

// A pause screen over its question, as the board scene builds them.
struct Paused {
    // The question brings the world, and the pause screen is built into that same one. Being the
    // first member, it is complete before the constructor below uses it.
    Dialog question;
    PauseScreen* pause = nullptr;
    Engine::Button *resume = nullptr, *menu = nullptr;
    int resumed = 0, left = 0;

    // With asks false the dialog is still built but not given to the pause screen, so a case can
    // check that it stayed closed.
    explicit Paused(bool asks = true) {
        Engine::World::BuildScope scope(question.parts.World);
        pause = &question.parts.Object("Pause").AddComponent<PauseScreen>();
        pause->Group = question.parts.Group(pause->Owner());
        pause->ResumeButton = resume = &question.parts.Button("Resume");
        pause->MenuButton = menu = &question.parts.Button("Menu");
        if (asks) pause->Confirm = question.dialog;
        // The handlers keep this object's address, so a Paused must stay where it was made and not
        // be copied or moved.
        pause->Resumed.Add([this] { ++resumed; });
        pause->Left.Add([this] { ++left; });
    }
};

// Each case presses buttons on a pause screen that is already up, then compares the two event
// counts and whether the question is still open.
TEST(PauseScreenTest, ResumeRaisesResumedAndMenuAsksBeforeLeaving) {
    struct Case {
        const char* name;
        bool asks;
        std::function<void(Paused&)> press;
        int resumed, left;
        bool asking;  // the question still up afterwards
    };
    const std::vector<Case> cases = {
        {.name = "resume",
         .asks = true,
         .press = [](Paused& p) { ScreenParts::Click(*p.resume); },
         .resumed = 1,
         .left = 0,
         .asking = false},
        {.name = "menu asks and waits",
         .asks = true,
         .press = [](Paused& p) { ScreenParts::Click(*p.menu); },
         .resumed = 0,
         .left = 0,
         .asking = true},
        {.name = "leave confirmed",
         .asks = true,
         .press =
             [](Paused& p) {
                 ScreenParts::Click(*p.menu);
                 ScreenParts::Click(*p.question.yes);
             },
         .resumed = 0,
         .left = 1,
         .asking = false},
        {.name = "stay",
         .asks = true,
         .press =
             [](Paused& p) {
                 ScreenParts::Click(*p.menu);
                 ScreenParts::Click(*p.question.no);
                 // Yes is called directly, past the buttons, to show that the no really dropped
                 // the action. If it had only hidden the dialog, left would become 1 here.
                 p.question.dialog->Yes();
             },
         .resumed = 0,
         .left = 0,
         .asking = false},
        {.name = "unpaused while asking drops the question",
         .asks = true,
         .press =
             [](Paused& p) {
                 ScreenParts::Click(*p.menu);
                 // Hiding the pause screen must take its open question along, or a later yes would
                 // leave a run that is being played again. Hide by itself does not raise Resumed,
                 // so that count stays 0.
                 p.pause->Hide();
                 p.question.dialog->Yes();
             },
         .resumed = 0,
         .left = 0,
         .asking = false},
        {.name = "no question: menu leaves at once",
         .asks = false,
         .press = [](Paused& p) { ScreenParts::Click(*p.menu); },
         .resumed = 0,
         .left = 1,
         .asking = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case starts both counts at 0 and leaves no question over from the
        // case before.
        Paused p(c.asks);
        p.pause->Show();
        c.press(p);
        EXPECT_EQ(p.resumed, c.resumed);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.question.dialog->Showing(), c.asking);
    }
    // The wording is the same whichever answer follows, so it is checked once, outside the table.
    Paused p;
    p.pause->Show();
    ScreenParts::Click(*p.menu);
    EXPECT_EQ(p.question.title->Text, "LEAVE THE RUN?");
    EXPECT_EQ(p.question.yesLabel->Text, "LEAVE");
    EXPECT_EQ(p.question.noLabel->Text, "STAY");
}

TEST(ConfirmDialogTest, ShowSetsTheTextsAndKeepsTheAction) {
    Dialog d;
    int ran = 0;
    d.dialog->Show(
        "SURE?", "It cannot be undone.", "GO", [&] { ++ran; }, "STAY");
    EXPECT_EQ(d.title->Text, "SURE?");
    EXPECT_EQ(d.body->Text, "It cannot be undone.");
    EXPECT_EQ(d.yesLabel->Text, "GO");
    EXPECT_EQ(d.noLabel->Text, "STAY");
    EXPECT_TRUE(d.dialog->Showing());
    EXPECT_TRUE(d.dialog->Pending());
    // Show only stores the action; nothing may run before the answer.
    EXPECT_EQ(ran, 0);
}

// Every case starts from one open question with a counting action and ends with the dialog closed
// and nothing pending, whichever way it was answered.
TEST(ConfirmDialogTest, TheActionRunsOnceOnYesAndNeverAfterNoOrAReplacement) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> press;
        int first, second;  // runs of the first and of the second action
    };
    const std::vector<Case> cases = {
        {.name = "yes runs the action once",
         .press =
             [](Dialog& d) {
                 ScreenParts::Click(*d.yes);
                 // The first click closed the dialog and used up the action, so this second one
                 // must leave the count at 1.
                 ScreenParts::Click(*d.yes);
             },
         .first = 1,
         .second = 0},
        {.name = "no drops it",
         .press =
             [](Dialog& d) {
                 ScreenParts::Click(*d.no);
                 d.dialog->Yes();
             },
         .first = 0,
         .second = 0},
        {.name = "showing again replaces it",
         .press =
             [](Dialog& d) {
                 // The new question has no action, so the yes after it shows two things: the first
                 // action was replaced, and a yes without an action just closes the dialog.
                 d.dialog->Show("t", "b", "y", nullptr, "n");
                 d.dialog->Yes();
             },
         .first = 0,
         .second = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        int first = 0;
        d.dialog->Show(
            "t", "b", "y", [&] { ++first; }, "n");
        c.press(d);
        EXPECT_EQ(first, c.first);
        EXPECT_FALSE(d.dialog->Showing());
        EXPECT_FALSE(d.dialog->Pending());
    }
}

// The action opens a new question while Yes is still at work on the old one. If Yes hid the dialog
// or cleared the stored action after running it, the second question would be lost.
TEST(ConfirmDialogTest, AnActionMayAskAgainAndItsNewQuestionStays) {
    Dialog d;
    int second = 0;
    d.dialog->Show(
        "one", "", "y",
        [&] {
            d.dialog->Show(
                "two", "", "y", [&] { ++second; }, "n");
        },
        "n");
    // This yes runs the outer action, which asks "two"; second is still 0. The next yes runs the
    // inner action, raising it to 1, and this time the dialog closes because nothing asked again.
    d.dialog->Yes();
    EXPECT_TRUE(d.dialog->Showing());
    EXPECT_EQ(d.title->Text, "two");
    d.dialog->Yes();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(d.dialog->Showing());
}

// --- rankings ---

Core::RunHandle MakeRun(int stage, bool scored, int score = 0, int waves = 0, int ms = 61000) {
    auto run = std::make_shared<Core::RunRecord>();
    run->Stage = stage;
    run->Scored = scored;
    run->Score = score;
    run->Waves = waves;
    run->Ms = ms;
    return run;
}

// Adds the runs in the order given and leaves the ranking to the ledger, so tests can pass them
// unsorted.
Core::RunLedger LedgerOf(std::initializer_list<Core::RunHandle> runs) {
    Core::RunLedger ledger;
    for (const Core::RunHandle& run : runs) ledger.Add(run);
    return ledger;
}

// A rankings screen with the given number of wired rows. Tests choose fewer or more rows than runs
// to see what happens at either end.
struct Table {
    ScreenParts parts;
    RankingsScreen* screen = nullptr;
    Engine::Label *header = nullptr, *empty = nullptr;

    explicit Table(int rows) {
        Engine::World::BuildScope scope(parts.World);
        screen = &parts.Object("Rankings").AddComponent<RankingsScreen>();
        // The header starts with a leftover text, so a check on it passes only if the screen has
        // really written it.
        screen->Header = header = &parts.Text("Header", "stale");
        screen->Empty = empty = &parts.Text("Empty", "No runs yet.");
        for (int i = 0; i < rows; ++i) {
            Engine::GameObject& root = parts.Object("Row" + std::to_string(i));
            // The labels are children of the row's root, so switching off that one object hides
            // the whole row. The lambda refers to root of this pass and is used only within it.
            auto label = [&](const char* name) {
                return &root.CreateChild(name).AddComponent<Engine::Label>();
            };
            screen->Rows.push_back(
                {root, label("Rank"), label("Stage"), label("Time"), label("Score"), label("Note")});
        }
    }
    const RankingsScreen::Row& Row(int i) const { return screen->Rows[static_cast<std::size_t>(i)]; }
};

// Stage 4 is the last to be shown by number; 5 and 6 share one name. The runs are unscored, so the
// text cannot depend on a score.
TEST(RankingsScreenTest, StageTextNamesTheTrueFormFromTheFifthStage) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Stage 1"}, {3, "Stage 3"}, {4, "Stage 4"}, {5, "True Form"}, {6, "True Form"}};
    for (const auto& [stage, text] : cases)
        EXPECT_EQ(RankingsScreen::StageText(*MakeRun(stage, false)), text) << stage;
}

// The best run is named by its score if it has one, otherwise by its stage. The cases also cover
// the singular "RUN" for a count of one.
TEST(RankingsScreenTest, HeaderCountsTheRunsAndNamesTheBest) {
    struct Case {
        const char* name;
        Core::RunLedger ledger;
        std::string header;
    };
    const std::vector<Case> cases = {
        {.name = "one scored run",
         .ledger = LedgerOf({MakeRun(5, true, 420)}),
         .header = "1 RUN   \xC2\xB7   BEST  420"},
        {.name = "an unscored best",
         .ledger = LedgerOf({MakeRun(3, false), MakeRun(2, false)}),
         .header = "2 RUNS   \xC2\xB7   BEST  Stage 3"},
        {.name = "an unscored True Form",
         .ledger = LedgerOf({MakeRun(5, false)}),
         .header = "1 RUN   \xC2\xB7   BEST  True Form"},
        {.name = "a scored run of 0",
         .ledger = LedgerOf({MakeRun(5, true, 0), MakeRun(4, false)}),
         .header = "2 RUNS   \xC2\xB7   BEST  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(3);
        t.screen->Show(c.ledger);
        EXPECT_EQ(t.header->Text, c.header);
        EXPECT_FALSE(t.empty->Owner().ActiveSelf());
    }
}

// Passes once with an empty ledger and once with a null pointer; both must look the same to the
// player.
TEST(RankingsScreenTest, AnEmptyOrMissingLedgerClearsTheHeaderAndShowsTheEmptyText) {
    for (const bool missing : {false, true}) {
        Table t(2);
        // One run is shown first, so that there is a filled row and a header to clear; the
        // assertion below makes sure of it.
        t.screen->Show(LedgerOf({MakeRun(2, false)}));
        ASSERT_TRUE(t.Row(0).Root->ActiveSelf());
        const Core::RunLedger none;
        t.screen->Show(missing ? nullptr : &none);
        EXPECT_EQ(t.header->Text, "");
        EXPECT_TRUE(t.empty->Owner().ActiveSelf());
        EXPECT_EQ(t.screen->Filled(), 0);
        // After a null the screen still hands out a ledger, an empty one, so callers can count it
        // without a check.
        EXPECT_EQ(t.screen->Ledger().Count(), 0);
        // Rows are only switched off; what they showed stays beneath.
        EXPECT_FALSE(t.Row(0).Root->ActiveSelf());
        EXPECT_EQ(t.Row(0).Stage->Text, "Stage 2");
    }
}

TEST(RankingsScreenTest, RowsShowTheRunsInLedgerOrderWithTheirColours) {
    Table t(4);
    // Added out of order: the ledger sorts scored runs first, the higher score first.
    t.screen->Show(LedgerOf({MakeRun(3, false, 0, 0, 95000), MakeRun(5, true, 300, 0, 3723000),
                             MakeRun(5, true, 610, 2, 600000)}));
    const RankingsScreen& s = *t.screen;
    EXPECT_EQ(s.Filled(), 3);

    // The score has a colour of its own because it can differ from the rest of its row; the note
    // is left out since it is muted in every row.
    struct Expect {
        std::string rank, stage, time, score, note;
        Engine::Colour colour, scoreColour;
    };
    // Times drop the milliseconds and show hours only when there are some: 3723000 ms is 3723 s,
    // so 1:02:03, while 95000 ms gives 1:35. The note counts from one: 2 waves read "wave 3" and 0
    // read "wave 1". A run without a score gets a dash and no note.
    const std::vector<Expect> rows = {
        {.rank = "1",
         .stage = "True Form",
         .time = "10:00",
         .score = "610",
         .note = "wave 3",
         .colour = s.Gold,
         .scoreColour = s.Gold},
        {.rank = "2",
         .stage = "True Form",
         .time = "1:02:03",
         .score = "300",
         .note = "wave 1",
         .colour = s.Parchment,
         .scoreColour = s.Parchment},
        {.rank = "3",
         .stage = "Stage 3",
         .time = "1:35",
         .score = "\xE2\x80\x94",
         .note = "",
         .colour = s.Muted,
         .scoreColour = s.Muted},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const RankingsScreen::Row& row = t.Row(static_cast<int>(i));
        const Expect& e = rows[i];
        EXPECT_TRUE(row.Root->ActiveSelf());
        EXPECT_EQ(row.Rank->Text, e.rank);
        EXPECT_EQ(row.Stage->Text, e.stage);
        EXPECT_EQ(row.Time->Text, e.time);
        EXPECT_EQ(row.Score->Text, e.score);
        EXPECT_EQ(row.Note->Text, e.note);
        EXPECT_EQ(row.Rank->Colour, e.colour);
        EXPECT_EQ(row.Stage->Colour, e.colour);
        EXPECT_EQ(row.Time->Colour, e.colour);
        EXPECT_EQ(row.Score->Colour, e.scoreColour);
        EXPECT_EQ(row.Note->Colour, s.Muted);
    }
    // Three runs in four rows: the spare row has to be switched off.
    EXPECT_FALSE(t.Row(3).Root->ActiveSelf());
}

// First place makes the row gold, but the missing score keeps its dash muted. The two rules meet
// only when the best run is unscored.
TEST(RankingsScreenTest, AnUnscoredBestRunIsStillGoldButItsDashIsMuted) {
    Table t(2);
    t.screen->Show(LedgerOf({MakeRun(4, false)}));
    EXPECT_EQ(t.Row(0).Stage->Colour, t.screen->Gold);
    EXPECT_EQ(t.Row(0).Score->Text, "\xE2\x80\x94");
    EXPECT_EQ(t.Row(0).Score->Colour, t.screen->Muted);
}

// Five runs meet three rows, of which the last has no objects behind it. Unscored runs are ranked
// by stage, the highest first, so the two real rows show stages 5 and 4.
TEST(RankingsScreenTest, MoreRunsThanRowsFillEveryRowAndRowsNotSetAreSkipped) {
    Table t(2);
    t.screen->Rows.push_back({});  // a row the scene left empty
    t.screen->Show(LedgerOf(
        {MakeRun(1, false), MakeRun(2, false), MakeRun(3, false), MakeRun(4, false), MakeRun(5, false)}));
    // The empty slot counts as filled although nothing is drawn in it. Its labels must not be
    // touched here either, so only rows 0 and 1 are read.
    EXPECT_EQ(t.screen->Filled(), 3);
    EXPECT_EQ(t.Row(0).Stage->Text, "True Form");
    EXPECT_EQ(t.Row(1).Stage->Text, "Stage 4");
    // The header counts the whole ledger, not just the runs that found a row.
    EXPECT_EQ(t.header->Text, "5 RUNS   \xC2\xB7   BEST  True Form");
}

// --- rewards ---

class RewardsScreenTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        Engine::World::BuildScope scope(parts.World);
        screen = &parts.Object("Rewards").AddComponent<RewardsScreen>();
        screen->Group = parts.Group(screen->Owner());
        screen->Header = header = &parts.Text("Header");
        screen->CloseButton = close = &parts.Button("Close");
        screen->ResetButton = reset = &parts.Button("Reset");
        screen->Scroll = scroll = &parts.Scroll("Scroll");
        // The last id belongs to no challenge, so each test here also runs the screen with a row
        // it cannot match.
        for (const char* id : {"weave", "five", "nosuch"}) {
            screen->Rows.push_back(
                {id, &parts.Text(std::string(id) + "Title"), &parts.Text(std::string(id) + "Points")});
        }
        confirm = &parts.Object("Confirm").AddComponent<ConfirmDialog>();
        confirm->Group = parts.Group(confirm->Owner());
        // Only the title is wired; the body and both button labels stay unset, so the dialog has
        // to work without them.
        confirm->Title = confirmTitle = &parts.Text("ConfirmTitle");
        confirm->YesButton = yes = &parts.Button("Yes");
        confirm->NoButton = no = &parts.Button("No");
        screen->Confirm = confirm;
        screen->Changed.Add([this] {
            // The career is already saved when the title hears of the change.
            savedWhenChanged.push_back(ReadFile("career.txt"));
        });
    }

    const RewardsScreen::Row& Row(int i) const { return screen->Rows[static_cast<std::size_t>(i)]; }

    ScreenParts parts;
    RewardsScreen* screen = nullptr;
    ConfirmDialog* confirm = nullptr;
    Engine::Label *header = nullptr, *confirmTitle = nullptr;
    Engine::Button *close = nullptr, *reset = nullptr, *yes = nullptr, *no = nullptr;
    Engine::ScrollView* scroll = nullptr;
    // One entry for each time Changed was raised, with the saved file as it read at that moment.
    // Its size tells how often the screen reported a change.
    std::vector<std::string> savedWhenChanged;
};

// The budget stops at 50 even when more has been earned, and only then is the full sum added. That
// sum is taken from the challenge table, so the expected text follows changes there as long as the
// total stays above the cap.
TEST_F(RewardsScreenTest, HeaderShowsTheBudgetOverTheCapAndTheEarnedPointsBeyondIt) {
    struct Case {
        const char* name;
        Core::Career career;
        std::string header;
    };
    const std::vector<Case> cases = {
        {.name = "nothing earned", .career = Core::Career(), .header = "SKILL POINTS  0 / 50"},
        {.name = "two challenges",
         .career = Testing::CareerWith({"weave", "tier2"}),
         .header = "SKILL POINTS  3 / 50"},
        {.name = "past the cap",
         .career = Testing::FullCareer(),
         .header = "SKILL POINTS  50 / 50   \xC2\xB7   " + std::to_string(Core::Challenges::TotalPoints()) +
                   " earned"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // The same screen is shown again for each case without being hidden, so Show must rewrite
        // the header every time.
        screen->Show(std::make_shared<Core::Career>(c.career));
        EXPECT_EQ(header->Text, c.header);
    }
}

TEST_F(RewardsScreenTest, ShowColoursTheRowsShowsAndScrollsToTheTop) {
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"five"}));
    // Scrolled away from the top first; otherwise the check for 1 could pass without Show having
    // done anything.
    scroll->SetVerticalNormalizedPosition(0);
    screen->Show(career);
    EXPECT_TRUE(screen->Showing());
    ExpectShown(*screen->Group, true);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    EXPECT_EQ(Row(0).Title->Colour, screen->Open);
    EXPECT_EQ(Row(0).Points->Colour, screen->Open);
    // A finished row uses two colours, one for its title and another for its points, while an open
    // row uses the same for both.
    EXPECT_EQ(Row(1).Title->Colour, screen->Done);
    EXPECT_EQ(Row(1).Points->Colour, screen->DoneGold);
    EXPECT_EQ(Row(2).Title->Colour, screen->Open);  // an id no challenge has stays open
}

// Goes through the question twice on one screen: first a no, which must leave no trace in the
// career or on disk, then a yes.
TEST_F(RewardsScreenTest, KeepLeavesTheCareerAndResetTakesEverythingSavesAndThenTellsTheTitle) {
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave", "five"}));
    // Asserted, because the later check that the assignments are empty would mean nothing if none
    // had been made.
    ASSERT_TRUE(career->Assign("momentum.x", 1));
    screen->Show(career);

    ScreenParts::Click(*reset);
    EXPECT_TRUE(screen->ConfirmingReset());
    EXPECT_EQ(confirmTitle->Text, "RESET THE CAREER?");
    ScreenParts::Click(*no);
    EXPECT_FALSE(screen->ConfirmingReset());
    EXPECT_EQ(career->Earned(), 2);
    // There is no career file at all yet, so an unneeded save on a no would show up here.
    EXPECT_FALSE(Snapshot().contains("career.txt"));
    EXPECT_TRUE(savedWhenChanged.empty());

    ScreenParts::Click(*reset);
    ScreenParts::Click(*yes);
    EXPECT_EQ(career->Earned(), 0);
    EXPECT_TRUE(career->Assignments().empty());
    EXPECT_EQ(header->Text, "SKILL POINTS  0 / 50");
    // The challenge had been finished, so its row going back to the open colour shows that the
    // reset also redraws the rows.
    EXPECT_EQ(Row(1).Title->Colour, screen->Open);
    // Asserted before the entry is read, since indexing an empty vector is undefined. The entry
    // must equal a new career's text, which proves that the save came before the event.
    ASSERT_EQ(savedWhenChanged.size(), 1u);
    EXPECT_EQ(savedWhenChanged[0], Core::Career().Serialize());
    EXPECT_TRUE(screen->Showing());
}

// The dialog is an object of its own, so closing the rewards screen has to close it and drop its
// action explicitly. The direct Yes afterwards would wipe the career if the action were still
// held.
TEST_F(RewardsScreenTest, ClosingWhileTheDialogIsUpDropsTheReset) {
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    ScreenParts::Click(*reset);
    ScreenParts::Click(*close);
    EXPECT_FALSE(screen->Showing());
    EXPECT_FALSE(confirm->Showing());
    EXPECT_FALSE(confirm->Pending());
    confirm->Yes();
    EXPECT_EQ(career->Earned(), 1);
    EXPECT_TRUE(savedWhenChanged.empty());
}

TEST_F(RewardsScreenTest, WithoutADialogTheResetRunsAtOnceAndWithoutACareerNothingHappens) {
    // Only the screen's link is cut; the dialog itself still exists, so the test can check that it
    // was not opened.
    screen->Confirm = nullptr;
    ScreenParts::Click(*reset);  // no career bound yet
    EXPECT_TRUE(savedWhenChanged.empty());
    EXPECT_FALSE(confirm->Showing());

    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    ScreenParts::Click(*reset);
    // With no dialog to ask, the same click that did nothing without a career now resets it
    // straight away and reports it once.
    EXPECT_EQ(career->Earned(), 0);
    EXPECT_EQ(savedWhenChanged.size(), 1u);
}

// The dialog outlives the screen with the action still pending, so that action has to find out
// whether its screen still exists before it touches anything.
TEST_F(RewardsScreenTest, AResetConfirmedAfterTheScreenIsGoneDoesNothing) {
    auto career = std::make_shared<Core::Career>(Testing::CareerWith({"weave"}));
    screen->Show(career);
    ScreenParts::Click(*reset);
    // The step passes no time; it follows the destroy so that the screen is gone before the yes.
    // From here on the fixture's screen pointer must not be used, and the career is checked
    // through the test's own handle.
    parts.World.Destroy(screen->Owner());
    parts.World.Step(0);
    confirm->Yes();
    EXPECT_EQ(career->Earned(), 1);
    EXPECT_FALSE(Snapshot().contains("career.txt"));
}

}  // namespace
}  // namespace Ombrel::Game
