/*
 * Plays resolution results on a BoardView and checks what is shown, in which order and at what
 * time. The fixture logs the view's three playback events with their times, so tests compare the
 * order as strings and the pauses as differences between entries. Some tests run a playback to its
 * end, while others start it as a routine and step up to a chosen event to look at a state in the
 * middle. Waits end on whole frames, so the measured times get a tolerance of a few frames. The
 * hand-made step and the final board passed with it have to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_text.h"
#include "game/board/board_view.h"
#include "tests/engine/log/log_capture.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::BoardText;
using Core::Coord;
using Core::StoneType;
using Engine::Vector3;
using Testing::ExpectNear;

// One thing the view raised, and when.
struct Raised {
    // Either "began" or "fell" with the step's index, or a cell followed by the letter of its
    // stone, such as "(0,2)R".
    std::string What;
    double At;
};

class PlaybackTest : public Testing::BoardViewTest {
  protected:
    PlaybackTest() {
        View.StepBegan.Add([this](const Core::ResolutionStep& step) {
            Log.push_back({"began " + std::to_string(step.Index), Now()});
        });
        View.Dissolved.Add([this](const Core::ResolutionStep&, Coord cell, StoneType type, Vector3 world) {
            Log.push_back({cell.ToString() + BoardText::Letter(type), Now()});
            // Compares a world x with a local one, which holds as long as the board object is not
            // moved or scaled.
            EXPECT_NEAR(world.x, View.CellToLocal(cell).x, 1e-4f);
        });
        View.Fell.Add([this](const Core::ResolutionStep& step) {
            Log.push_back({"fell " + std::to_string(step.Index), Now()});
        });
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const Raised& r : Log) order.push_back(r.What);
        return order;
    }
    // Gives the first entry of that name, so a test that plays equal steps in turn has to clear
    // Log in between. An event that was not raised is reported as a failure and gives 0, and the
    // test carries on.
    double TimeOf(const std::string& what) const {
        for (const Raised& r : Log) {
            if (r.What == what) return r.At;
        }
        ADD_FAILURE() << what << " was not raised";
        return 0;
    }

    static Core::ResolutionResult OneStep(Core::ResolutionStep step) {
        Core::ResolutionResult result;
        result.Steps.push_back(std::move(step));
        return result;
    }

    std::vector<Raised> Log;
};

// A woven step on this board: the Attack row binds, (1, 1) forges a tier-2 special, a line burst
// from (0, 2) sweeps row 2 and (2, 1); then everything falls and refills.
const char* const Woven =
    "S V M R S\n"
    "A A A V M\n"
    "R M S R V";
const char* const AfterWoven =
    "A R S A V\n"
    "V V M R S\n"
    "S A2 M V M";

// The lists depend on each other. Cleared holds 3 pattern cells and 5 more from the burst, with
// (2, 1) counted once though both reach it. The forged (1, 1) is cleared but keeps a special in
// its place, so 7 of the 8 cells become free and 7 spawns make up for them. A change to one list
// has to be carried through the others and AfterWoven.
Core::ResolutionStep WovenStep() {
    Core::ResolutionStep step;
    step.Patterns.push_back(Core::Pattern(StoneType::Attack, {{0, 1}, {1, 1}, {2, 1}}));
    step.Forged.push_back({{1, 1}, StoneType::Attack, 2, Core::BurstAxis::Row, 3, 0, false});
    Core::Detonation burst;
    burst.Anchor = {0, 2};
    burst.Tier = 2;
    burst.Type = StoneType::Rune;
    burst.Cleared = {{2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    step.Detonations.push_back(burst);
    step.Cleared = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    // Within a column the lower stone comes first: (1, 1) has left for (1, 2) before (1, 0) moves
    // into (1, 1).
    step.Falls = {{{0, 0}, {0, 2}}, {{1, 1}, {1, 2}}, {{1, 0}, {1, 1}}, {{2, 0}, {2, 2}},
                  {{3, 1}, {3, 2}}, {{3, 0}, {3, 1}}, {{4, 1}, {4, 2}}, {{4, 0}, {4, 1}}};
    step.Spawns = {{{0, 0}, StoneType::Attack, 1},  {{0, 1}, StoneType::Vitality, 2},
                   {{1, 0}, StoneType::Rune, 1},    {{2, 0}, StoneType::Defense, 1},
                   {{2, 1}, StoneType::Arcane, 2},  {{3, 0}, StoneType::Attack, 1},
                   {{4, 0}, StoneType::Vitality, 1}};
    return step;
}

TEST_F(PlaybackTest, AWovenStepDissolvesPatternsFirstThenTheBlastInItsWaveThenFalls) {
    View.Build(BoardText::Parse(Woven));
    // These pointers are kept to show later that the same views moved with their stones and were
    // not replaced by others of the same type.
    StoneView* forging = View.At({1, 1});
    StoneView* topLeft = View.At({0, 0});
    std::string shownAtFall;
    Vector3 spawnTop, spawnBelow;
    // Fell is raised as the fall begins: the grid already holds the new arrangement while the
    // spawned stones still wait above the board. The captured locals outlive the playback, because
    // Run finishes it within this test.
    View.Fell.Add([&](const Core::ResolutionStep&) {
        shownAtFall = Shown();
        spawnTop = PositionOf({2, 0});
        spawnBelow = PositionOf({2, 1});
        EXPECT_FLOAT_EQ(View.At({1, 2})->PopScale(), 1);
    });
    const double start = Now();
    Run(View.PlayResolution(OneStep(WovenStep()), BoardText::Parse(AfterWoven)));

    // (1, 1) is reported as dissolved although its view stays for the special. (2, 1) is named
    // once, with its pattern, and the burst then runs outward from its anchor at (0, 2).
    EXPECT_EQ(Order(), (std::vector<std::string>{"began 0", "(0,1)A", "(1,1)A", "(2,1)A", "(0,2)R", "(1,2)M",
                                                 "(2,2)S", "(3,2)R", "(4,2)V", "fell 0"}));
    // The flash, then the pattern's shrink and the blast's trigger before the anchor goes.
    EXPECT_NEAR(TimeOf("began 0") - start, 0.18, 1.5 * Frame);
    // Two waits follow each other, 0.2 s and 0.22 s, and each can run over by part of a frame,
    // hence the wider tolerance.
    EXPECT_NEAR(TimeOf("(0,2)R") - TimeOf("began 0"), 0.2 + 0.22, 2.5 * Frame);
    // Three cells from the anchor: .15 s into the wave.
    EXPECT_NEAR(TimeOf("(3,2)R") - TimeOf("(0,2)R"), 0.15, 1.5 * Frame);

    // Falling stones land in cells others left, and new stones wait two cells above the top.
    EXPECT_EQ(shownAtFall, "ARSAV\nVVMRS\nSAMVM");
    ExpectNear(spawnTop, View.CellToLocal({2, 0}) + Vector3(0, 2, 0));
    // Both new stones of the column start from the same point, measured from row 0 and not from
    // the slot each will fill.
    ExpectNear(spawnBelow, View.CellToLocal({2, 0}) + Vector3(0, 2, 0));
    EXPECT_EQ(View.At({0, 2}), topLeft);
    // The forged cell's view stayed, became the special and fell with it.
    EXPECT_EQ(View.At({1, 2}), forging);
    EXPECT_EQ(forging->Tier(), 2);
    for (Coord cell : BoardText::Parse(AfterWoven).AllCoords()) {
        ExpectNear(PositionOf(cell), View.CellToLocal(cell));
        EXPECT_FLOAT_EQ(View.At(cell)->GetTransform().LocalScale().x, 1) << cell.ToString();
    }
    // The seven dissolved views went back to the spare stack and came back as the seven new stones.
    EXPECT_EQ(BoardObject.Find("Stones")->Children().size(), 15u);
}

TEST_F(PlaybackTest, TheForgedStonePopsWhileTheBlastsPlay) {
    View.Build(BoardText::Parse(Woven));
    Engine::RoutineHandle playing =
        View.StartRoutine(View.PlayResolution(OneStep(WovenStep()), BoardText::Parse(AfterWoven)));
    while (playing.Running() && Log.size() < 5) Step();  // up to the anchor's dissolve
    // The five entries are the begin, three pattern stones and the anchor. At this point the
    // special still stands in (1, 1), since the fall to (1, 2) has not begun, and its swell has
    // yet to go back to 1.
    ASSERT_EQ(Log.back().What, "(0,2)R");
    EXPECT_FLOAT_EQ(View.At({1, 1})->PopScale(), 1.35f);
    EXPECT_EQ(View.At({1, 1})->Tier(), 2);
    while (playing.Running()) Step();
}

TEST_F(PlaybackTest, AStepWithoutPatternsOrDetonationsBeginsWithoutAFlash) {
    View.Build(BoardText::Parse("A\nS"));
    Core::ResolutionStep falls;
    falls.Cleared = {};
    falls.Falls = {{{0, 0}, {0, 1}}};
    const double start = Now();
    Run(View.PlayResolution(OneStep(falls), BoardText::Parse("_\nA")));
    // Zero, not just within a frame: the step begins in the same frame in which the playback is
    // started.
    EXPECT_NEAR(TimeOf("began 0") - start, 0, 1e-9);

    Log.clear();
    View.Build(BoardText::Parse("A\nS"));
    falls.Kind = Core::StepKind::Cascade;
    // Gives the second playback an event name of its own, "began 1".
    falls.Index = 1;
    const double cascade = Now();
    Run(View.PlayResolution(OneStep(falls), BoardText::Parse("_\nA")));
    // A cascade waits its lead, but flashes only when it has patterns.
    EXPECT_NEAR(TimeOf("began 1") - cascade, 0.1, 1.5 * Frame);
}

TEST_F(PlaybackTest, ABlastHoldsLongerForEachTierAboveOne) {
    const struct {
        int Tier;
        double Hold;
    } cases[] = {{1, 0.35}, {2, 0.45}, {4, 0.65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tier);
        Log.clear();
        View.Build(BoardText::Parse("A S"));
        Core::ResolutionStep step;
        Core::Detonation blast;
        blast.Anchor = {0, 0};
        blast.Tier = c.Tier;
        blast.Cleared = {{0, 0}};
        step.Detonations.push_back(blast);
        step.Cleared = {{0, 0}};
        Run(View.PlayResolution(OneStep(step), BoardText::Parse("_ S")));
        // Trigger, then a wave with nothing but the anchor collapsing, then the hold.
        EXPECT_NEAR(TimeOf("fell 0") - TimeOf("began 0"), 0.22 + 0.2 + c.Hold, 2.5 * Frame);
    }
}

// The anchor is not among the cells its blast clears, so no dissolve takes the swelled view away.
// The playback has to bring the scale back to 1, or the stone would stay at 1.45 on the finished
// board.
TEST_F(PlaybackTest, AnAnchorItsOwnBlastLeftStandingShedsItsSwell) {
    View.Build(BoardText::Parse("A S V"));
    Core::ResolutionStep step;
    Core::Detonation blast;
    blast.Anchor = {0, 0};
    blast.Tier = 2;
    blast.Cleared = {{1, 0}, {2, 0}};
    step.Detonations.push_back(blast);
    step.Cleared = {{1, 0}, {2, 0}};
    Engine::RoutineHandle playing =
        View.StartRoutine(View.PlayResolution(OneStep(step), BoardText::Parse("A _ _")));
    while (playing.Running() && Log.size() < 2) Step();
    EXPECT_FLOAT_EQ(View.At({0, 0})->PopScale(), 1.45f) << "it swells for its blast";
    while (playing.Running()) Step();
    EXPECT_FLOAT_EQ(View.At({0, 0})->PopScale(), 1);
}

TEST_F(PlaybackTest, AThrowingDissolvedHandlerIsLoggedAndThePlaybackGoesOn) {
    View.Build(BoardText::Parse(Woven));
    // This removes the fixture's logging handler as well, which is why Order holds no cells below.
    View.Dissolved.Clear();
    View.Dissolved.Add([](const Core::ResolutionStep&, Coord, StoneType, Vector3) {
        throw std::runtime_error("mote lost");
    });
    Engine::Testing::LogCapture capture;
    Run(View.PlayResolution(OneStep(WovenStep()), BoardText::Parse(AfterWoven)));
    EXPECT_EQ(Order(), (std::vector<std::string>{"began 0", "fell 0"}));
    EXPECT_EQ(Shown(), "ARSAV\nVVMRS\nSAMVM");
    int lines = 0;
    // The comparison adds 1 or 0, so other lines in the log do not disturb the count.
    for (const std::string& text : capture.Texts()) lines += text == "mote lost";
    // One line for each of the eight cleared cells: a throw stops neither the dissolves after it
    // nor the fall.
    EXPECT_EQ(lines, 8);
    // Every dissolved view shrank away and went back to the spare stack: nothing more than needed was made.
    EXPECT_EQ(BoardObject.Find("Stones")->Children().size(), 15u);
}

// Fading out and fading in take 0.225 s each. The swap lies between them, when the stones are
// fully transparent.
TEST_F(PlaybackTest, AReformedBoardFadesOutSwapsUnseenAndFadesIn) {
    View.Build(BoardText::Parse("A S\nV M"));
    Core::ResolutionResult result;
    result.BoardReformed = true;
    const double start = Now();
    Engine::RoutineHandle playing =
        View.StartRoutine(View.PlayResolution(result, BoardText::Parse("R R\nS S")));
    Step(6);  // .1 s in: fading out, still the old board
    EXPECT_EQ(Shown(), "AS\nVM");
    // Seven frames after six steps, because the routine runs its first frame as soon as it is
    // started. At 60 frames a second the alpha is 1 - 0.1167 / 0.225 ≈ 0.48.
    EXPECT_NEAR(View.At({0, 0})->Base().Colour().a, 1 - 7 * Frame / 0.225, 1e-3);
    Step(8);  // past the middle: the new board, fading in
    EXPECT_EQ(Shown(), "RR\nSS");
    EXPECT_LT(View.At({0, 0})->Base().Colour().a, 0.5f);
    while (playing.Running()) Step();
    EXPECT_NEAR(Now() - start, 0.45, 2.5 * Frame);
    EXPECT_FLOAT_EQ(View.At({0, 0})->Base().Colour().a, 1);
}

TEST_F(PlaybackTest, AStoppedPlaybackLeavesNoStrayStonesBehindForTheNextSync) {
    View.Build(BoardText::Parse(Woven));
    Engine::GameObject& stones = *BoardObject.Find("Stones");
    // Counts the active stone objects themselves and does not ask the grid, so it also finds a
    // view that no cell refers to any more.
    auto drawn = [&] {
        std::size_t count = 0;
        for (const Engine::GameObject* stone : stones.Children()) count += stone->ActiveSelf();
        return count;
    };
    const struct {
        const char* StopAfter;  // the last event before the stop
        const char* While;
    } cases[] = {{"(2,1)A", "the patterns shrink"}, {"(2,2)S", "the blast's wave runs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.While);
        Log.clear();
        View.Build(BoardText::Parse(Woven));
        Engine::RoutineHandle playing =
            View.StartRoutine(View.PlayResolution(OneStep(WovenStep()), BoardText::Parse(AfterWoven)));
        while (playing.Running() && (Log.empty() || Log.back().What != c.StopAfter)) Step();
        // Goes one frame beyond the event, so that the stop falls inside the running animation.
        Step();
        View.StopAllRoutines();
        // The stopped routine can no longer put away the views it was shrinking. After the sync
        // there must be one active view per stone, 5 × 3 = 15; a leftover would make it more.
        View.Sync(BoardText::Parse(AfterWoven));
        EXPECT_EQ(Shown(), "ARSAV\nVVMRS\nSAMVM");
        EXPECT_EQ(drawn(), 15u);
    }
}

TEST_F(PlaybackTest, TheEndShowsTheFinalBoardWithNoWeave) {
    const Core::Board board = BoardText::Parse("A2 A A\nS V M");
    View.Build(board);
    Core::WeaveState weave;
    // Bound so that the tier-2 special has a charge to lose: the assertion below makes sure it was
    // shown before the weave is taken off.
    weave.Bind(
        {Core::Pattern(StoneType::Attack, {{0, 0}, {1, 0}, {2, 0}}), {0, 0}, false, Core::BurstAxis::Row});
    View.SetBound(&weave, &board);
    ASSERT_EQ(View.At({0, 0})->Charge(), 2);

    View.SetBound(nullptr, nullptr);
    Core::ResolutionResult result;  // no steps: only the final sync
    Run(View.PlayResolution(result, BoardText::Parse("R S V\n. V M")));
    EXPECT_EQ(Shown(), "RSV\n.VM");
    for (Coord cell : board.AllCoords()) {
        EXPECT_EQ(View.MarkOf(cell), StoneView::Mood::Idle);
        // Cell (0, 1) is empty on the final board and has no view to ask.
        if (View.At(cell)) {
            EXPECT_EQ(View.At(cell)->Charge(), 0);
        }
    }
}

}  // namespace
}  // namespace Ombrel::Game
