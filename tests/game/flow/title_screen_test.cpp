/*
 * Checks the title screen, from the texts on its pages to the hand-off it leaves for the board. A
 * test usually stores a career or preference, builds the title, clicks or steps frames, and reads
 * the parts; a start shows up in RunStart's static fields first and as a loaded scene once the
 * cover is dark. The store folder, RunStart and TitleScreen::IntroSeen outlive a single test, so
 * the fixture sets them before each one and puts them back afterwards. The last tests follow the
 * launch paths: lesson chain, plain fade and failed intro.
 */
#include "game/flow/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/progression/career.h"
#include "core/progression/lessons.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "game/flow/run_start.h"
#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"
#include "game/storage/store_folder.h"
#include "tests/engine/gl/headless.h"
#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/game/screens/screen_fixture.h"

namespace Ombrel::Game {
namespace {

// Frame counts below translate through this: 20 frames are a third of a second, 48 are 0.8 s.
constexpr double Step = 1.0 / 60.0;

// A title with its labels, buttons and groups in a world of its own, the stores in a fresh folder.
class TitleScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StoreFolder::Use(_folder.Path());
        RunStart::ResetForPlay();
        // Set by the first title that starts its intro and kept for the process. Left over from
        // another test, it would suppress the intro here.
        TitleScreen::IntroSeen = false;
        TitleScreen::OfferTutorialOnFirstLaunch = true;
        // Fixes the time each frame adds, so the fades take the same number of frames on any
        // machine.
        World.GetTime().SetCaptureStep(Step);
        // The scenes build nothing. Registering them lets a load succeed, and the tests check just
        // the name of the active scene.
        World.RegisterScene("Board", [](Engine::World&) {});
        World.RegisterScene("Title", [](Engine::World&) {});
    }
    void TearDown() override {
        StoreFolder::Forget();
        RunStart::ResetForPlay();
        TitleScreen::IntroSeen = false;
    }

    // Creates a child of Root, as the three Make helpers do through it. Root is null until Build
    // sets it, so none of them may be used earlier.
    Engine::GameObject& Object(const std::string& name) { return Root->CreateChild(name); }
    Engine::Button& MakeButton(const std::string& name) {
        Engine::GameObject& object = Object(name);
        object.AddComponent<Engine::UiImage>();
        return object.AddComponent<Engine::Button>();
    }
    Engine::Label& MakeLabel(const std::string& name) { return Object(name).AddComponent<Engine::Label>(); }
    Engine::CanvasGroup& MakeGroup(const std::string& name) {
        return Object(name).AddComponent<Engine::CanvasGroup>();
    }

    // Builds the title the way the scene does, with the parts each test needs.
    TitleScreen& Build(bool seen = true) {
        // Must be stored before the title starts, or it goes into the lessons. Passing false does
        // not clear the mark: after one Build() in a world, Build(false) still finds the tutorial
        // seen.
        if (seen) World.Prefs().SetInt(RunStart::SeenKey, 1);
        // Open until the return, so every part below is assigned before the title wakes and fills
        // in its labels.
        Engine::World::BuildScope scope(World);
        Root = &World.CreateObject("Canvas");
        Root->AddComponent<Engine::Canvas>();
        TitleScreen& title = Object("Title").AddComponent<TitleScreen>();
        title.Fade = MakeGroup("Fade");
        title.StartButton = MakeButton("Start");
        title.StartLabel = MakeLabel("StartLabel");
        title.StageLine = MakeLabel("StageLine");
        title.StartOverButton = MakeButton("StartOver");
        title.StartOverGroup = MakeGroup("StartOverGroup");
        title.SkillsButton = MakeButton("SkillsButton");
        title.RankingsButton = MakeButton("RankingsButton");
        title.PlayPage = Object("PlayPage");
        title.RankingsPage = Object("RankingsPage");
        title.SkillsHeader = Object("SkillsHeader");
        // The order follows SkillsTab: index 0 is the tree and index 1 the rewards.
        title.TabLabels = {MakeLabel("TreeLabel"), MakeLabel("RewardsLabel")};
        title.TabNotes = {MakeLabel("TreeNote"), MakeLabel("RewardsNote")};
        title.Hud = {MakeGroup("Hud0"), MakeGroup("Hud1"), MakeGroup("Hud2")};
        Title = &title;
        return title;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) World.Step(Step);
    }
    // Makes a career the way play does, by absorbing a run's statistics, so its highest stage is
    // the one passed in.
    static Core::Career AtStage(int stage) {
        Core::StatMap stats;
        stats.Raise(Core::Stat::HighestStageReached, stage);
        Core::Career career;
        career.Absorb(stats);
        return career;
    }

    // Declared before World and so destroyed after it: the folder still exists while the world
    // shuts down.
    Engine::Testing::TempFolder _folder;
    Engine::World World;
    // Not owned. Both pointers dangle once a test has destroyed the root, until the next Build
    // sets them again.
    Engine::GameObject* Root = nullptr;
    TitleScreen* Title = nullptr;
};

TEST(TitleScreenText, TheStageLineNamesWhoWaits) {
    struct Case {
        int Stage;
        const char* Line;
    };
    // The last two rows are out of range: 0 is named like stage 1 and 9 like stage 5.
    for (const Case c : {Case{.Stage = 1, .Line = "The Reader is waiting to read you (Stage 1)"},
                         Case{.Stage = 2, .Line = "The Drainer thirsts for you (Stage 2)"},
                         Case{.Stage = 3, .Line = "The Corrupted awaits you (Stage 3)"},
                         Case{.Stage = 4, .Line = "The Warden bars your way (Stage 4)"},
                         Case{.Stage = 5, .Line = "The True Form waits at the end (Stage 5)"},
                         Case{.Stage = 0, .Line = "The Reader is waiting to read you (Stage 1)"},
                         Case{.Stage = 9, .Line = "The True Form waits at the end (Stage 5)"}}) {
        EXPECT_EQ(TitleScreen::Awaits(c.Stage), c.Line) << c.Stage;
    }
}

TEST(TitleScreenText, TheIntroTargetKeepsTheClipsShapeUnderTheCap) {
    struct Case {
        int W, H, WantW, WantH;
    };
    // One factor scales both sides, the smallest of 1080 / W, 1920 / H and 1. For 4000x1000 that
    // is 0.27, giving 1080x270; for 1000x4000 it is 0.48, giving 480x1920. A clip that fits is not
    // enlarged, so 288x512 stays, and an empty size becomes 1x1 so that no side is zero.
    for (const Case c : {Case{.W = 288, .H = 512, .WantW = 288, .WantH = 512},
                         Case{.W = 2160, .H = 3840, .WantW = 1080, .WantH = 1920},
                         Case{.W = 4000, .H = 1000, .WantW = 1080, .WantH = 270},
                         Case{.W = 1000, .H = 4000, .WantW = 480, .WantH = 1920},
                         Case{.W = 1080, .H = 1920, .WantW = 1080, .WantH = 1920},
                         Case{.W = 0, .H = 0, .WantW = 1, .WantH = 1}}) {
        const auto [w, h] = TitleScreen::IntroSize(c.W, c.H);
        EXPECT_EQ(w, c.WantW) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.WantH) << c.W << "x" << c.H;
    }
}

TEST_F(TitleScreenTest, ThePlayPageShowsTheCareersStage) {
    struct Case {
        int Stage;
        const char* Label;
        bool StartOver;
        float Alpha;
        const char* Line;
    };
    for (const Case c : {Case{.Stage = 1,
                        .Label = "BEGIN",
                        .StartOver = false,
                        .Alpha = 0.45f,
                        .Line = "The Reader is waiting to read you (Stage 1)"},
                         Case{.Stage = 3,
                         .Label = "CONTINUE",
                         .StartOver = true,
                         .Alpha = 1,
                         .Line = "The Corrupted awaits you (Stage 3)"},
                         Case{.Stage = 5,
                         .Label = "CONTINUE",
                         .StartOver = true,
                         .Alpha = 1,
                         .Line = "The True Form waits at the end (Stage 5)"}}) {
        // Saved before Build, because the title reads the career as it wakes and the texts are
        // checked without stepping a frame.
        CareerStore::Save(AtStage(c.Stage));
        TitleScreen& title = Build();
        EXPECT_EQ(title.StartLabel->Text, c.Label) << c.Stage;
        EXPECT_EQ(title.StageLine->Text, c.Line) << c.Stage;
        // At stage 1 there is nothing to start over from: the button remains but takes no clicks,
        // and its group is dimmed to 0.45.
        EXPECT_EQ(title.StartOverButton->Interactable, c.StartOver) << c.Stage;
        EXPECT_FLOAT_EQ(title.StartOverGroup->Alpha, c.Alpha) << c.Stage;
        EXPECT_EQ(title.Page(), TitlePage::Play);
        EXPECT_TRUE(title.PlayPage->ActiveSelf());
        World.Destroy(*Root);
        // Lets the destroyed canvas go before the next round builds another in the same world.
        Frames(1);
    }
    // A stored stage above the last still names the last boss.
    Build().ShowCareer(nullptr);
    // No career counts as a new one. The store still holds stage 5 from the last round, so the
    // text comes from the argument and not from the file.
    EXPECT_EQ(Title->StartLabel->Text, "BEGIN");
    const Core::Career high = Core::Career::Parse("career 1\nstage 9\n");
    Title->ShowCareer(&high);
    EXPECT_EQ(Title->StageLine->Text, "The True Form waits at the end (Stage 5)");
}

// A career that has completed the first challenges of the table, as its file would say.
Core::Career Completing(int count, std::string extra = "") {
    // Builds the text of a career file and parses it. The count indexes the challenge table
    // directly and must not exceed its size; extra is appended as it stands, so each of its lines
    // needs its own line end.
    std::string text = "career 1\n";
    for (int i = 0; i < count; ++i) text += "done " + Core::Challenges::All()[i].Id + "\n";
    return Core::Career::Parse(text + extra);
}

TEST_F(TitleScreenTest, TheTabNotesCountPointsAndChallenges) {
    TitleScreen& title = Build();
    EXPECT_EQ(title.TabNotes[0]->Text, "NO POINTS YET");
    EXPECT_EQ(title.TabNotes[1]->Text, "0 OF 42 EARNED");

    // One point and two: three to place from two challenges.
    const Core::Career three = Core::Career::Parse("career 1\ndone weave\ndone seven\n");
    title.ShowCareer(&three);
    EXPECT_EQ(title.TabNotes[0]->Text, "3 TO PLACE");
    EXPECT_EQ(title.TabNotes[1]->Text, "2 OF 42 EARNED");

    const Core::Career twelve = Completing(12);
    title.ShowCareer(&twelve);
    EXPECT_EQ(title.TabNotes[1]->Text, "12 OF 42 EARNED");

    // Everything placed: the points spent. Placed but none earned: still nothing to place.
    Core::Career placed = Completing(12);
    // Stops the test if the points are refused, as the note would then still count points to
    // place.
    ASSERT_TRUE(placed.Assign("probe", placed.Spendable()));
    title.ShowCareer(&placed);
    EXPECT_EQ(title.TabNotes[0]->Text, std::to_string(placed.Spent()) + " PLACED");
    // Two points are assigned with no challenge done, so more is spent than earned. The note must
    // not show a negative number or claim two placed points.
    const Core::Career spentOnly = Completing(0, "assign probe 2\n");
    title.ShowCareer(&spentOnly);
    EXPECT_EQ(title.TabNotes[0]->Text, "NO POINTS YET");
    const Core::Career full = Testing::FullCareer();
    title.ShowCareer(&full);
    EXPECT_EQ(title.TabNotes[1]->Text, "42 OF 42 EARNED");
}

TEST_F(TitleScreenTest, StartingWritesTheHandOffOnceAndLoadsTheBoard) {
    CareerStore::Save(AtStage(3));
    TitleScreen& title = Build();
    Frames(1);
    Testing::ScreenParts::Click(*title.StartButton);
    // Checked before any frame runs: the hand-off is complete at the click, well before the board
    // loads and can read it.
    EXPECT_EQ(RunStart::Stage, 3);
    EXPECT_TRUE(RunStart::Entrance);
    EXPECT_TRUE(title.Leaving());
    // A second press, a start over or a tab after the first press changes nothing.
    Testing::ScreenParts::Click(*title.StartOverButton);
    Testing::ScreenParts::Click(*title.SkillsButton);
    // The lesson entry point is refused as well once the title is leaving; otherwise it would turn
    // the chosen run into a lesson.
    title.BeginTutorial(1);
    EXPECT_EQ(RunStart::Stage, 3);
    EXPECT_FALSE(RunStart::InTutorial());
    EXPECT_EQ(title.Page(), TitlePage::Play);

    // The cover darkens over 0.35 s, then the board loads.
    Frames(20);
    // After 20 frames 0.333 s have passed, just short of 0.35 s, so the cover is nearly dark but
    // the title is still active. Two more frames make 0.367 s.
    EXPECT_NE(World.ActiveScene(), "Board");
    EXPECT_GT(title.Fade->Alpha, 0.9f);
    Frames(2);
    EXPECT_EQ(World.ActiveScene(), "Board");
}

TEST_F(TitleScreenTest, StartingOverGoesFromTheFirstStageAndKeepsTheCareer) {
    CareerStore::Save(AtStage(4));
    TitleScreen& title = Build();
    Testing::ScreenParts::Click(*title.StartOverButton);
    EXPECT_EQ(RunStart::Stage, 1);
    EXPECT_TRUE(RunStart::Entrance);
    // Starting over changes the hand-off alone; the saved career still has stage 4 as its highest.
    EXPECT_EQ(CareerStore::Load().HighestStage(), 4);
}

TEST_F(TitleScreenTest, TheLessonMenusChoiceStartsALessonOrTheChain) {
    struct Case {
        int Choice;
        int Lesson;
        bool Chain;
    };
    // A choice of -1 stands for the whole chain from lesson 0. Any lesson index, here 2, plays
    // that lesson by itself.
    for (const Case c :
         {Case{.Choice = -1, .Lesson = 0, .Chain = true}, Case{.Choice = 2, .Lesson = 2, .Chain = false}}) {
        // A new title for each choice, since the first one is already leaving and would ignore a
        // second call. RunStart is not reset in between, so the second round must overwrite both
        // fields.
        TitleScreen& title = Build();
        title.BeginTutorial(c.Choice);
        EXPECT_EQ(RunStart::Lesson, c.Lesson) << c.Choice;
        EXPECT_EQ(RunStart::Chain, c.Chain) << c.Choice;
        World.Destroy(*Root);
        Frames(1);
    }
}

TEST_F(TitleScreenTest, PagesShowOnlyTheirPartsAndTheRankingsReadTheLedgerAgain) {
    TitleScreen& title = Build();
    // Attached after Build, and so before the run below is recorded.
    title.Rankings = Object("Rankings").AddComponent<RankingsScreen>();
    title.ShowPage(TitlePage::Skills, SkillsTab::Rewards);
    EXPECT_FALSE(title.PlayPage->ActiveSelf());
    EXPECT_TRUE(title.SkillsHeader->ActiveSelf());
    EXPECT_FALSE(title.RankingsPage->ActiveSelf());
    EXPECT_EQ(title.TabLabels[1]->Colour, title.TabOpen);
    EXPECT_EQ(title.TabLabels[0]->Colour, title.TabIdle);

    Core::RunRecord run;
    run.Stage = 2;
    run.Score = 0;
    // Stored while the title is already up. Finding one run after the click shows that opening the
    // page reads the store again.
    RunLedgerStore::Record(run, nullptr);
    Testing::ScreenParts::Click(*title.RankingsButton);
    EXPECT_EQ(title.Page(), TitlePage::Rankings);
    // The skills tab chosen earlier is remembered while another page is open.
    EXPECT_EQ(title.Tab(), SkillsTab::Rewards);
    EXPECT_TRUE(title.RankingsPage->ActiveSelf());
    EXPECT_FALSE(title.SkillsHeader->ActiveSelf());
    EXPECT_EQ(title.Rankings->Ledger().Runs().size(), 1u);
}

TEST_F(TitleScreenTest, TheFirstLaunchGoesStraightIntoTheLessonChain) {
    // Nothing is stored under the seen key, and SetUp turned the first-launch offer on; the title
    // needs both to start the chain unasked.
    Build(false);
    Frames(1);
    EXPECT_EQ(RunStart::Lesson, 0);
    EXPECT_TRUE(RunStart::Chain);
    EXPECT_TRUE(Title->Leaving());
    Frames(30);
    EXPECT_EQ(World.ActiveScene(), "Board");
}

TEST_F(TitleScreenTest, HeadlessOrSeenTheTitleFadesInWithItsControlsShown) {
    // Headless has to go first: it is the round without the seen mark, and the other round stores
    // that mark in the same world. It shows that a headless title skips the lessons even on a
    // first launch.
    for (const bool headless : {true, false}) {
        World.Build().SetHeadless(headless);
        TitleScreen& title = Build(!headless);
        Frames(1);
        EXPECT_FALSE(RunStart::InTutorial());
        EXPECT_FALSE(title.Leaving());
        EXPECT_LT(title.Fade->Alpha, 1);
        // The cover holds back clicks while it is still visible and lets them through once it is
        // clear, at the latest after 49 frames or about 0.82 s.
        EXPECT_TRUE(title.Fade->BlocksRaycasts);
        EXPECT_FLOAT_EQ(title.Hud[0]->Alpha, 1);
        Frames(48);
        EXPECT_FLOAT_EQ(title.Fade->Alpha, 0);
        EXPECT_FALSE(title.Fade->BlocksRaycasts);
        World.Destroy(*Root);
        Frames(1);
    }
}

TEST_F(TitleScreenTest, ABrokenIntroIsLoggedOnceAndTheTitleIsRevealed) {
    Engine::Testing::SharedGl();
    // Has to exist before the first frame, or the warning could be logged before anything listens.
    Engine::Testing::LogCapture log;
    TitleScreen& title = Build();
    // Added after Build has closed its scope but before the first frame, which is when the title
    // decides whether to play the intro.
    title.Intro = Object("Intro").AddComponent<Engine::TextureImage>();
    // The file does not exist, so playback cannot begin. Load still hands back something the title
    // can hold, and the failure surfaces later, while the intro is showing.
    title.IntroClip = Engine::VideoClip::Load((_folder.Path() / "missing.webm").string());
    Frames(1);
    // Set when the intro starts rather than when it ends, so a clip that fails is not tried again
    // at the next title.
    EXPECT_TRUE(TitleScreen::IntroSeen);
    EXPECT_TRUE(title.IntroShowing());
    EXPECT_FLOAT_EQ(title.Hud[0]->Alpha, 0);
    // The failure may take a number of frames to arrive. The limit of 600, ten seconds of game
    // time, makes a stuck intro fail the check below instead of hanging the test.
    for (int i = 0; i < 600 && title.IntroShowing(); ++i) Frames(1);
    EXPECT_FALSE(title.IntroShowing());
    int warnings = 0;
    for (const std::string& line : log.Texts()) {
        // Only the fixed start and end are compared; the text between the brackets gives the
        // reason and may vary.
        if (line.starts_with("[Ombrel] The intro will not play (") &&
            line.ends_with("); straight to the title."))
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(title.Intro->Owner().ActiveSelf());
    EXPECT_TRUE(title.Revealing());
    Frames(60);
    EXPECT_FALSE(title.Revealing());
    for (const auto& group : title.Hud) {
        EXPECT_FLOAT_EQ(group->Alpha, 1);
        EXPECT_TRUE(group->Interactable);
    }

    // Back at the title in the same process: no intro, the controls stay up behind a fading cover.
    World.Destroy(*Root);
    Frames(1);
    TitleScreen& again = Build();
    // The same broken clip is supplied again, so IntroSeen is what keeps this title from showing
    // it.
    again.Intro = Object("Intro").AddComponent<Engine::TextureImage>();
    again.IntroClip = Engine::VideoClip::Load((_folder.Path() / "missing.webm").string());
    Frames(1);
    EXPECT_FALSE(again.IntroShowing());
    EXPECT_FLOAT_EQ(again.Hud[0]->Alpha, 1);
    Frames(48);
    EXPECT_FLOAT_EQ(again.Fade->Alpha, 0);
}

}  // namespace
}  // namespace Ombrel::Game
