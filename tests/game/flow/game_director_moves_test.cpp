// The director's move road and playback over a real session, board view and drag input, with the
// cues, callouts and HUD listened to; and the faults the road once had.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "core/progression/challenge.h"
#include "director_fixture.h"
#include "engine/render/camera.h"
#include "game/board/weave_threads.h"
#include "tests/core/fixtures.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Game::Testing {
namespace {

using Core::Coord;
using Core::MoveVerdict;

// On the known board (3,0) -> (2,0) binds the top row's three Attack stones; (4,5) -> (5,5) then
// makes no pattern and closes the weave.
using Core::Testing::Known;
const Coord BindFrom{3, 0}, BindTo{2, 0};
const Coord CloseFrom{4, 5}, CloseTo{5, 5};

class DirectorMovesTest : public DirectorTest {
  protected:
    DirectorMovesTest() {
        Cues.Arm(World);
        Director.Audio = &Cues;
        Director.Callout = &Said;
        Director.MovePlayed.Add(
            [this](const Core::MoveOutcome& outcome) { Played.push_back(outcome.Verdict); });
        Step();
    }

    // Plays the known board, with a boss of the given health when one is asked for.
    void PlayKnown(int bossHp = 0) {
        Core::BoardSession session = Core::BoardSession::StartWith(Core::BoardText::Parse(Known), 7);
        if (bossHp > 0) {
            Core::BossScript script = Core::BossScript::Stage(1);
            script.MaxHp = bossHp;
            script.Steps.clear();
            session.BeginEncounter(script, 0);
        }
        Director.Adopt(std::move(session));
    }
    std::size_t Logged() const { return Director.Session()->Log().Commands().size(); }
    // Steps until the resolution in play has ended.
    void FinishResolution(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && (Director.Resolving() || Director.Animating()); ++i) Step();
    }

    SpyCues& Cues = DirectorObject.AddComponent<SpyCues>();
    SpyCallout& Said = DirectorObject.AddComponent<SpyCallout>();
    std::vector<MoveVerdict> Played;
};

TEST_F(DirectorMovesTest, AnAcceptedMoveAnimatesShowsTheWeaveAndIsReportedAfterwards) {
    PlayKnown();
    Director.RequestMove(BindFrom, BindTo, 0);
    EXPECT_TRUE(Director.Animating());
    EXPECT_TRUE(Drag.Locked);
    EXPECT_TRUE(Played.empty()) << "reported after its playback";
    Director.RequestMove(CloseFrom, CloseTo, 0);
    EXPECT_EQ(Logged(), 1u) << "a move while one plays is dropped";
    Settle();
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Accepted}));
    EXPECT_FALSE(Drag.Locked);
    EXPECT_EQ(Cues.Count("StoneMoved"), 1);
    EXPECT_EQ(Cues.Count("PatternBound"), 1);
    EXPECT_EQ(View.MarkOf({0, 0}), StoneView::Mood::Bound);
}

TEST_F(DirectorMovesTest, AClosingMoveIsReportedOnceAfterItsResolution) {
    PlayKnown();
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Played.clear();
    Director.RequestMove(CloseFrom, CloseTo, 0);
    for (int i = 0; i < 2000 && !Director.Resolving(); ++i) Step();
    EXPECT_TRUE(Director.Resolving());
    EXPECT_TRUE(Played.empty());
    FinishResolution();
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::ClosingMove}));
    ASSERT_TRUE(Director.LastResolution().has_value());
    EXPECT_EQ(Cues.Count("UnlockTick"), 1);
    EXPECT_FALSE(Drag.Locked);
    EXPECT_EQ(Director.Session()->WeaveCount(), 1);
}

TEST_F(DirectorMovesTest, ARejectedMoveSlidesBackAndIsReportedAfterTheReturn) {
    PlayKnown();
    Director.RequestMove({0, 5}, {1, 5}, 0);  // makes no pattern: a first move must weave
    EXPECT_TRUE(Director.Animating());
    Settle();
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Rejected}));
    EXPECT_EQ(Cues.Count("MoveRefused"), 1);
    EXPECT_EQ(Logged(), 0u);
}

TEST_F(DirectorMovesTest, TheGateRefusesWithoutReachingTheSession) {
    PlayKnown();
    const std::string before = Core::BoardText::Format(Director.Session()->Board());
    Director.Gate = [](Coord, Coord) { return false; };
    Director.RequestMove(BindFrom, BindTo, 0);
    EXPECT_TRUE(Director.Animating());
    Settle();
    EXPECT_EQ(Logged(), 0u);
    EXPECT_TRUE(Played.empty());
    EXPECT_EQ(Cues.Count("MoveRefused"), 1);
    EXPECT_EQ(Core::BoardText::Format(Director.Session()->Board()), before);
    EXPECT_FALSE(Director.Session()->Weave().IsWeaving());
}

TEST_F(DirectorMovesTest, TheInputsQuestionsFollowTheSessionAndTheGate) {
    PlayKnown();
    EXPECT_FALSE(Drag.WouldRefuse(BindFrom, BindTo));
    EXPECT_TRUE(Drag.WouldRefuse({0, 5}, {1, 5})) << "rejected";
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    EXPECT_TRUE(Drag.IsImmovable({0, 0})) << "bound";
    EXPECT_FALSE(Drag.IsImmovable({0, 5}));
    EXPECT_TRUE(Drag.WouldRefuse({0, 1}, {0, 0}))
        << "onto a bound stone force-closes: the stones would not swap";
    EXPECT_EQ(Drag.RestingMood({0, 0}), StoneView::Mood::Bound);
    Director.Gate = [](Coord, Coord) { return false; };
    EXPECT_TRUE(Drag.WouldRefuse(CloseFrom, CloseTo));
}

TEST_F(DirectorMovesTest, AnAbandonedDragSlidesHomeAndIsIgnoredWhileBusy) {
    PlayKnown();
    Drag.MoveAbandoned.Raise(CloseFrom, CloseTo);
    EXPECT_TRUE(Director.Animating());
    Settle();
    EXPECT_FALSE(Drag.Locked);
    Director.SetPaused(true);
    Drag.MoveAbandoned.Raise(CloseFrom, CloseTo);
    EXPECT_FALSE(Director.Animating());
}

TEST_F(DirectorMovesTest, ResolveNowEndsAnOpenWeaveOnly) {
    PlayKnown();
    Director.ResolveNow();
    EXPECT_FALSE(Director.Resolving()) << "no weave open";
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Director.ResolveNow();
    EXPECT_TRUE(Director.Resolving());
    FinishResolution();
    EXPECT_EQ(Commands().back().substr(0, 2), "e ");
}

// Moves and weave ends taken between frames, the moment the board is let go (as a bot or a
// benchmark does), never give the director's Update an unlocked frame; each lock is still its own.
TEST_F(DirectorMovesTest, LocksChainedWithoutAnUnlockedFrameAreTimedOneByOne) {
    // Plays a move and ends the weave with no step in between; the frames each lock lasted.
    const auto play = [&] {
        PlayKnown();
        Played.clear();
        int move = 0, resolution = 0;
        Director.RequestMove(BindFrom, BindTo, 0);
        for (; move < 2000 && !Director.Ready(); ++move) Step();
        Director.ResolveNow();
        for (; resolution < 2000 && Director.Resolving(); ++resolution) Step();
        return std::pair{move, resolution};
    };
    const auto [move, resolution] = play();
    ASSERT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Accepted, MoveVerdict::Resolved}));
    // A guard longer than either lock and shorter than both together.
    Director.LockTimeout =
        static_cast<float>((std::max(move, resolution) + 0.5 * std::min(move, resolution)) * Frame);
    play();
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Accepted, MoveVerdict::Resolved}))
        << "the guard cut the playback short";
}

// Only Attack stones fall in, so the top row's three refill themselves and the board cascades to
// the limit: a legal resolution far longer than the stuck-lock guard's ten seconds.
TEST_F(DirectorMovesTest, ALegalResolutionOfSixtyFourCascadesPlaysToItsEndWithItsTallyNoted) {
    Core::Ruleset rules;
    rules.SpawnWeightPct = {100, 0, 0, 0, 0};
    Director.Adopt(Core::BoardSession::StartWith(Core::BoardText::Parse(Known), 7, rules));
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Engine::Testing::LogCapture log;
    Director.ResolveNow();
    int frames = 0;
    for (; frames < 40000 && Director.Resolving(); ++frames) Step();
    const Core::ResolutionResult& result = *Director.LastResolution();
    const auto cascades = std::count_if(result.Steps.begin(), result.Steps.end(), [](const auto& step) {
        return step.Kind == Core::StepKind::Cascade;
    });
    ASSERT_EQ(cascades, 64);
    ASSERT_GT(frames * Frame, 2 * Director.LockTimeout) << "the playback is long";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Accepted, MoveVerdict::Resolved}));
    EXPECT_EQ(Said.Has("Cascade \u00d764"), true);
    EXPECT_EQ(Director.Career().Of(Core::Stat::MostCascades), 64);
    EXPECT_EQ(Director.Career().Of(Core::Stat::Weaves), 1);
    EXPECT_EQ(Cues.Count("UnlockTick"), 1);
}

// A playback that truly stalls is let go with its end steps run: the tally, the unlock, the
// lesson's report, and a board view that shows the session's board again, whichever way the
// resolution began. The stalled playback stays stopped when time moves again.
TEST_F(DirectorMovesTest, ARealStallIsLetGoWithItsEndStepsRunAndTheBoardResynced) {
    struct Case {
        const char* Name;
        std::function<void()> Resolve;
        std::vector<MoveVerdict> Played;
        bool InTheSwap = false;  // stalled before the resolution begins to play
    };
    const Case cases[] = {
        {.Name = "weave ended",
         .Resolve = [&] { Director.ResolveNow(); },
         .Played = {MoveVerdict::Accepted, MoveVerdict::Resolved}},
        {.Name = "closing move",
         .Resolve = [&] { Director.RequestMove(CloseFrom, CloseTo, 0); },
         .Played = {MoveVerdict::Accepted, MoveVerdict::ClosingMove}},
        {.Name = "closing move's swap",
         .Resolve = [&] { Director.RequestMove(CloseFrom, CloseTo, 0); },
         .Played = {MoveVerdict::Accepted, MoveVerdict::ClosingMove},
         .InTheSwap = true},
        {.Name = "window ran out",
         .Resolve =
             [&] {
                 for (int i = 0; i < 2000 && !Director.Resolving(); ++i) Step();
             },
         .Played = {MoveVerdict::Accepted, MoveVerdict::Resolved}},
    };
    for (const Case& c : cases) {
        PlayKnown();
        Played.clear();
        Cues.Heard.clear();
        const int weaves = Director.Career().Of(Core::Stat::Weaves);
        Director.RequestMove(BindFrom, BindTo, 0);
        Settle();
        c.Resolve();
        if (c.InTheSwap) {
            ASSERT_TRUE(Director.Animating()) << c.Name;
        } else {
            Step(20);
            ASSERT_TRUE(Director.Resolving()) << c.Name;
        }
        World.GetTime().SetTimeScale(0);
        Engine::Testing::LogCapture log;
        int frames = 0;
        for (; frames < 2000 && (Director.Resolving() || Director.Animating()); ++frames) Step();
        EXPECT_EQ(World.Routines().RunningCount(), 0u) << c.Name << ": the stalled playback is stopped";
        World.GetTime().SetTimeScale(1);
        // Counted from the last thing that moved, at most the 20 frames before the stall.
        EXPECT_LE(frames * Frame, Director.LockTimeout + Frame) << c.Name;
        EXPECT_GE(frames * Frame, Director.LockTimeout - 21 * Frame) << c.Name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.Name;
        EXPECT_TRUE(
            log.Lines()[0].Text.starts_with("[Ombrel] The board stayed locked for 10s with nothing moving"))
            << log.Lines()[0].Text;
        EXPECT_EQ(Played, c.Played) << c.Name;
        EXPECT_EQ(Director.Career().Of(Core::Stat::Weaves), weaves + 1) << c.Name;
        EXPECT_EQ(Cues.Count("UnlockTick"), 1) << c.Name;
        EXPECT_FALSE(Drag.Locked) << c.Name;
        Step(300);
        const Core::Board& board = Director.Session()->Board();
        for (Coord cell : board.AllCoords()) {
            const StoneView* view = View.At(cell);
            ASSERT_NE(view, nullptr) << c.Name << " " << cell.ToString();
            EXPECT_EQ(view->Type(), (board[cell].Type)) << c.Name << " " << cell.ToString();
            EXPECT_EQ(view->Cell(), cell) << c.Name;
        }
        EXPECT_EQ(Played, c.Played) << c.Name << ": reported once";
        EXPECT_TRUE(Director.Ready()) << c.Name;
    }
}

// A weave end would reach the session behind the player's back while paused, after the fight or
// during a stage change.
TEST_F(DirectorMovesTest, ResolveNowIsRefusedWhilePausedOrOverOrEnding) {
    PlayKnown(1);
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Director.SetPaused(true);
    Director.ResolveNow();
    EXPECT_FALSE(Director.Resolving());
    Director.Resume();
    // A finisher fells the one-health boss with the weave still open.
    Director.Session()->Totals.Momentum = 30;
    Director.UsePool(Core::StoneType::Attack);
    ASSERT_TRUE(Director.StageOver());
    const std::size_t logged = Logged();
    Director.ResolveNow();
    EXPECT_FALSE(Director.Resolving());
    Step();
    ASSERT_TRUE(Director.Ending());
    Director.ResolveNow();
    EXPECT_FALSE(Director.Resolving());
    EXPECT_EQ(Logged(), logged);
}

// The boss's fall used to wait in the boss events until the frame after the playback: the input
// unlocked for a frame, the unlock cue played, and a move or a finisher could still be taken.
TEST_F(DirectorMovesTest, AClosingMoveThatFellsTheBossEndsTheStageAtTheEndOfItsPlayback) {
    PlayKnown(1);
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Cues.Heard.clear();
    Director.RequestMove(CloseFrom, CloseTo, 0);
    FinishResolution();
    ASSERT_TRUE(Director.Session()->Encounter()->BossDown());
    EXPECT_TRUE(Director.StageOver());
    EXPECT_TRUE(Drag.Locked);
    EXPECT_EQ(Cues.Count("UnlockTick"), 0);
    EXPECT_EQ(Cues.Count("BossDefeated"), 1);
    const std::size_t logged = Logged();
    Director.RequestMove({0, 1}, {0, 2}, 0);
    Director.Session()->Totals.Momentum = 30;
    Director.UsePool(Core::StoneType::Attack);
    EXPECT_EQ(Logged(), logged) << "nothing is taken after the fight is over";
    EXPECT_EQ(Played, (std::vector<MoveVerdict>{MoveVerdict::Accepted, MoveVerdict::ClosingMove}));
}

TEST_F(DirectorMovesTest, PausingDuringAResolutionLetsItFinishAndRefusesMovesUntilResume) {
    PlayKnown();
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Director.ResolveNow();
    World.GetInput().Escape();
    Step();
    ASSERT_TRUE(Director.Paused());
    for (int i = 0; i < 2000 && Director.Resolving(); ++i) Step();
    EXPECT_FALSE(Director.Resolving()) << "the playback goes on while paused";
    const std::size_t logged = Logged();
    Director.RequestMove(BindFrom, BindTo, 0);
    EXPECT_EQ(Logged(), logged);
    Director.Resume();
    EXPECT_TRUE(Director.Ready());
}

TEST_F(DirectorMovesTest, AResolutionShowsItsMultiplierOrTheReform) {
    PlayKnown();
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Director.ResolveNow();
    FinishResolution();
    const Core::ResolutionResult& result = *Director.LastResolution();
    bool multiplier = false;
    for (const std::string& text : Said.Texts()) multiplier = multiplier || text.starts_with("\u00d7");
    EXPECT_EQ(multiplier, result.MultiplierPct != 100 && !result.BoardReformed);
    EXPECT_EQ(Said.Has("The Weave re-forms"), result.BoardReformed);
}

TEST_F(DirectorMovesTest, DestroyedDirectorLeavesNoHandlerBehind) {
    DirectorHudRig rig(World);
    // A second director on a fresh object, wired to the HUD before it starts.
    Engine::GameObject& other = World.CreateObject("Other");
    GameDirector& second = other.AddComponent<GameDirector>();
    second.Board = &View;
    second.Input = &Drag;
    second.Hud = rig.Hud;
    Step();
    ASSERT_TRUE(static_cast<bool>(rig.Vessels[0]->Pressed));
    World.Destroy(other);
    Step();
    EXPECT_FALSE(static_cast<bool>(rig.Vessels[0]->Pressed));
    EXPECT_FALSE(static_cast<bool>(rig.Vessels[0]->Held));
    EXPECT_FALSE(static_cast<bool>(Drag.WouldRefuse));
    EXPECT_FALSE(static_cast<bool>(Drag.RestingMood));
    EXPECT_TRUE(Drag.MoveCommitted.Empty());
    EXPECT_TRUE(Drag.MoveAbandoned.Empty());
}

// Every career change of a run is kept, not only those that complete a challenge.
TEST_F(DirectorMovesTest, TheCareerIsSavedAtEachStageChangeWhateverItEarned) {
    std::string text = "career 1\nstage 1\n";
    for (const Core::Challenge& challenge : Core::Challenges::All()) text += "done " + challenge.Id + "\n";
    CareerStore::Save(Core::Career::Parse(text));
    Director.NewRun();
    PlayKnown(1);
    Director.Session()->Totals.Momentum = 30;
    Director.UsePool(Core::StoneType::Attack);
    ASSERT_TRUE(Director.StageOver());
    for (int i = 0; i < 3000 && (Director.StageOver() || Director.Ending()); ++i) Step();
    ASSERT_EQ(Director.Session()->Stage(), 2);
    EXPECT_EQ(CareerStore::Load().HighestStage(), 2);
}

// A boss felled with a weave open used to leave that weave's threads and raised bed over the new
// board.
TEST_F(DirectorMovesTest, TheNextStageStartsWithNoWeaveShown) {
    WeaveThreads& threads = BoardObject.AddComponent<WeaveThreads>();
    Step();
    PlayKnown(1);
    Director.RequestMove(BindFrom, BindTo, 0);
    Settle();
    Step();
    ASSERT_GT(threads.SourceCount(), 0);
    Director.Session()->Totals.Momentum = 30;
    Director.UsePool(Core::StoneType::Attack);
    for (int i = 0; i < 3000 && (Director.StageOver() || Director.Ending()); ++i) Step();
    ASSERT_EQ(Director.Session()->Stage(), 2);
    Step();
    EXPECT_EQ(threads.SourceCount(), 0);
    EXPECT_EQ(threads.ThreadCount(), 0);
}

// Focus lost mid-drag: the finger's move is dropped, never made.
TEST_F(DirectorMovesTest, ACancelledDragNeverReachesTheSession) {
    Engine::GameObject& eye = World.CreateObject("Eye");
    eye.GetTransform().SetLocalPosition({0, 0, -10});
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    camera.SetPixelSize(100, 100);
    Step();
    PlayKnown();
    auto screen = [&](Coord cell) { return camera.WorldToScreenPoint(View.CellToLocal(cell)).XY(); };
    Engine::Input& input = World.GetInput();
    input.PointerDown(screen(BindFrom), true);
    Step();
    for (int i = 1; i <= 6; ++i) {
        input.PointerMove(Engine::Vector2::Lerp(screen(BindFrom), screen(BindTo), i / 10.0f));
        Step();
    }
    ASSERT_TRUE(Drag.IsTouching());
    ASSERT_EQ(Logged(), 0u);
    input.PointerCancel();
    Settle();
    Step(30);
    EXPECT_EQ(Logged(), 0u);
    EXPECT_TRUE(Played.empty());
    EXPECT_FALSE(Director.Session()->Weave().IsWeaving());
    // The same drag released plays the move.
    input.PointerDown(screen(BindFrom), true);
    Step();
    for (int i = 1; i <= 6; ++i) {
        input.PointerMove(Engine::Vector2::Lerp(screen(BindFrom), screen(BindTo), i / 10.0f));
        Step();
    }
    input.PointerUp(Engine::Vector2::Lerp(screen(BindFrom), screen(BindTo), 0.6f));
    Step();
    Settle();
    EXPECT_EQ(Logged(), 1u);
}

}  // namespace
}  // namespace Ombrel::Game::Testing
