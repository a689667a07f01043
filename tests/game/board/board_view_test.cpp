/*
 * Checks BoardView in layers: cell and world coordinates, the grid of stone views, the marks of a
 * bound weave, the timed moves and the drawn picture. Build or Sync brings a Core board into the
 * grid, lookups by cell then give the stones and marks, and positions are compared with
 * CellToLocal, the place of a cell's slot. Views are reused, so several tests count the children
 * of "Stones", which include the spare ones. The timed moves are routines that a test either runs
 * through to measure them or steps through to look at them on the way.
 */
#include "game/board/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/board_text.h"
#include "core/resolver.h"
#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::BoardText;
using Core::Coord;
using Engine::Vector2;
using Engine::Vector3;
using Mood = StoneView::Mood;

using Testing::ExpectNear;

// The letters repeat in the cycle A S V M R, shifted by one in each row, so no two neighbours in a
// row or column are alike. The six rows give the leaving and arriving moves a height to work with.
const char* const Board6 =
    "A S V M R A\n"
    "S V M R A S\n"
    "V M R A S V\n"
    "M R A S V M\n"
    "R A S V M R\n"
    "A S V M R A";

class BoardViewLayoutTest : public Testing::BoardViewTest {};

// A cell lies at x - (width - 1) / 2 and (height - 1) / 2 - y. On this 3 × 2 board (2, 1) gives 2
// - 1 = 1 and 0.5 - 1 = -0.5, and the same sum holds for cells outside the board.
TEST_F(BoardViewLayoutTest, CellsAreCentredOnTheBoardWithRowZeroAtTheTop) {
    View.Build(BoardText::Parse("A S V\nM R A"));
    ExpectNear(View.CellToLocal({0, 0}), {-1, 0.5f, 0});
    ExpectNear(View.CellToLocal({2, 1}), {1, -0.5f, 0});
    // Off the board too.
    ExpectNear(View.CellToLocal({-1, 3}), {-2, -2.5f, 0});
    EXPECT_EQ(View.CellSize(), 1);
}

// Points are measured from the top-left corner, (-1.5, 1) here, and rounded down. x = -1.6 lies
// -0.1 cells in and gives column -1; cutting off toward zero would give 0 and pull points beside
// the board on to it.
TEST_F(BoardViewLayoutTest, WorldPointsFallIntoTheCellUnderThem) {
    View.Build(BoardText::Parse("A S V\nM R A"));
    const struct {
        Vector3 World;
        Coord Cell;
    } cases[] = {
        {{-1, 0.5f, 0}, {0, 0}}, {{1.4f, -0.9f, 0}, {2, 1}}, {{-1.6f, 0, 0}, {-1, 1}},  // left of the board
        {{0, 1.2f, 0}, {1, -1}},                                                        // above it
        {{-0.5f, 0, 0}, {1, 1}},  // on a border: the cell to the right and below
        {{1.5f, -1, 0}, {3, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(View.WorldToCell(c.World), c.Cell) << c.World.x << "," << c.World.y;
    }
    // The board object's own placement is undone first.
    BoardObject.GetTransform().SetLocalPosition({10, 0, 0});
    // With a shift of 10 and a scale of 2, the world point (8.1, 0.9) becomes (-0.95, 0.45) on the
    // board, which is inside cell (0, 0).
    BoardObject.GetTransform().SetLocalScale({2, 2});
    EXPECT_EQ(View.WorldToCell({10 - 1.9f, 0.9f, 0}), (Coord{0, 0}));
    // Points far away or that are no number give cells off the board, never a wrapped-around one.
    EXPECT_FALSE(View.InBounds(View.WorldToCell({1e30f, -1e30f, 0})));
    // Converting NaN, or a float too large for the integer type, is undefined in C++, so such
    // values have to be caught before the conversion.
    EXPECT_FALSE(View.InBounds(View.WorldToCell({std::nanf(""), 0, 0})));
    EXPECT_FALSE(View.InBounds({-1, 0}));
    EXPECT_FALSE(View.InBounds({3, 0}));
    EXPECT_TRUE(View.InBounds({2, 1}));
}

TEST_F(BoardViewLayoutTest, EachCellBreathesOnItsOwnPhaseAndPeriod) {
    View.Build(BoardText::Parse(Board6));
    const struct {
        Coord Cell;
        float Phase;
        float Period;
    } cases[] = {{{0, 0}, 0, 1.69f}, {{1, 0}, 0.95456f, 2.418f}, {{2, 3}, 0.16173f, 3.00325f}};
    // The numbers are pinned, so any change to how phase or period is worked out fails here. The
    // phase is held to a tighter tolerance than the period.
    for (const auto& c : cases) {
        const StoneView* stone = View.At(c.Cell);
        EXPECT_NEAR(stone->BreathPhase(), c.Phase, 1e-5f) << c.Cell.ToString();
        EXPECT_NEAR(stone->BreathPeriod(), c.Period, 1e-4f) << c.Cell.ToString();
        EXPECT_FLOAT_EQ(stone->BaseScale(), View.StoneScale);
    }
}

// Before the first Build there is no grid. Lookups then give null, Idle or white, and Sync and
// Vanish do nothing; in particular Sync does not build a grid of its own.
TEST_F(BoardViewLayoutTest, LookupsOffTheBoardOrBeforeABuildFindNothing) {
    EXPECT_EQ(View.At({0, 0}), nullptr);
    EXPECT_EQ(View.MarkOf({0, 0}), Mood::Idle);
    EXPECT_EQ(View.AccentAt({0, 0}), Engine::Colour::White());
    View.Sync(BoardText::Parse("A S"));
    EXPECT_EQ(View.At({0, 0}), nullptr);
    View.Vanish({0, 0});

    View.Build(BoardText::Parse("A ."));
    EXPECT_EQ(View.At({5, 0}), nullptr);
    EXPECT_EQ(View.At({1, 0}), nullptr);
    // An empty cell has no stone type to take an accent from, so it gets the same white as a
    // lookup before the Build.
    EXPECT_EQ(View.AccentAt({1, 0}), Engine::Colour::White());
    EXPECT_EQ(View.AccentAt({0, 0}), View.Catalog->Accent(Core::StoneType::Attack));
    EXPECT_EQ(View.MarkOf({-1, 0}), Mood::Idle);
}

class BoardViewGridTest : public Testing::BoardViewTest {};

TEST(BoardViewArtTest, EachBoardHandsItsOwnChargeArtToItsStones) {
    Engine::World worlds[2];
    const char* const names[2] = {"aura one", "aura two"};
    BoardView* views[2];
    for (int i = 0; i < 2; ++i) {
        // The scope ends with each pass, so the first world's scope is closed before the second
        // one opens.
        Engine::World::BuildScope build(worlds[i]);
        views[i] = &worlds[i].CreateObject("Board").AddComponent<BoardView>();
        views[i]->ChargeAura = Testing::UnitSprite(names[i]);
    }
    // Built in the opposite order to the one in which the art was set. If the two boards shared
    // one piece of art, both stones would show the same name and one of the checks below would
    // fail.
    for (int i : {1, 0}) {
        views[i]->Build(BoardText::Parse("A S"));
        views[i]->At({0, 0})->SetCharge(1);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(views[i]->At({0, 0})->Aura(), nullptr);
        EXPECT_EQ(views[i]->At({0, 0})->Aura()->Sprite()->Name(), names[i]);
    }
}

// Both "." and "_" stand for a cell without a stone. Such cells get no view, so six cells make
// four children. Shown leaves out the tier, which is why it is checked by itself.
TEST_F(BoardViewGridTest, BuildShowsOneViewPerStoneAtItsCell) {
    View.Build(BoardText::Parse("A S3 V\nM . _"));
    EXPECT_EQ(Shown(), "ASV\nM..");
    EXPECT_EQ(View.At({1, 0})->Tier(), 3);
    EXPECT_EQ(View.At({1, 0})->Base().Sprite()->Name(), "S");
    EXPECT_EQ(View.At({2, 0})->Cell(), (Coord{2, 0}));
    ExpectNear(PositionOf({2, 0}), View.CellToLocal({2, 0}));
    EXPECT_EQ(BoardObject.Find("Stones")->Children().size(), 4u);
}

TEST_F(BoardViewGridTest, SyncRecyclesStonesWhereTheBoardHasNoneAndReusesSpareViews) {
    View.Build(BoardText::Parse("A S V\nM R A"));
    StoneView* torn = View.At({1, 1});
    View.Sync(BoardText::Parse("A S V\nM . A"));
    EXPECT_EQ(Shown(), "ASV\nM.A");
    // The view is out of the grid but not destroyed: it is switched off and stays a child of
    // "Stones" until a stone needs it.
    EXPECT_FALSE(torn->Owner().ActiveSelf());

    View.Sync(BoardText::Parse("A S V\nM V A"));
    EXPECT_EQ(View.At({1, 1}), torn);  // back from the spare stack
    EXPECT_TRUE(torn->Owner().ActiveSelf());
    EXPECT_EQ(torn->Type(), Core::StoneType::Vitality);
    // Still six, because the new stone took over the spare view; a freshly made one would be the
    // seventh.
    EXPECT_EQ(BoardObject.Find("Stones")->Children().size(), 6u);

    View.Vanish({0, 0});
    EXPECT_EQ(Shown(), ".SV\nMVA");
}

// Sync resets what follows from the board: type, Idle mood and the position in the slot. Alpha and
// hard scale are left as they were, so a sync does not end a fade or a shrink by itself.
TEST_F(BoardViewGridTest, SyncLeavesTheStonesTransientLookAlone) {
    View.Build(BoardText::Parse("A S"));
    StoneView* stone = View.At({0, 0});
    stone->SetAlpha(0.3f);
    stone->SetHardScale(0.5f);
    stone->SetMood(Mood::Held);
    stone->GetTransform().SetLocalPosition({4, 4, 0});
    View.Sync(BoardText::Parse("V S"));
    EXPECT_EQ(stone->Type(), Core::StoneType::Vitality);
    EXPECT_EQ(stone->CurrentMood(), Mood::Idle);
    ExpectNear(stone->GetTransform().LocalPosition(), View.CellToLocal({0, 0}));
    EXPECT_FLOAT_EQ(stone->Base().Colour().a, 0.3f);
    EXPECT_FLOAT_EQ(stone->GetTransform().LocalScale().x, 0.5f);
}

// Both boards hold six stones, so the number of views says nothing about the grid's shape. Width,
// height and the rows shown are checked for that reason.
TEST_F(BoardViewGridTest, ABuildOfAnotherSizeStartsFromAFreshGrid) {
    View.Build(BoardText::Parse("A S V\nM R A"));
    View.SetBound(nullptr, nullptr);
    View.Build(BoardText::Parse("R R\nS S\nV V"));
    EXPECT_EQ(View.Width(), 2);
    EXPECT_EQ(View.Height(), 3);
    EXPECT_EQ(Shown(), "RR\nSS\nVV");
    // The six old views serve the new board; none more are made.
    EXPECT_EQ(BoardObject.Find("Stones")->Children().size(), 6u);
}

TEST_F(BoardViewGridTest, ADragOffsetLiftsTheStoneAndNoOffsetPutsItBack) {
    View.Build(BoardText::Parse("A S"));
    View.SetDragOffset({0, 0}, {0.3f, 0.1f}, 40);
    ExpectNear(PositionOf({0, 0}), View.CellToLocal({0, 0}) + Vector3(0.3f, 0.1f, 0));
    EXPECT_EQ(View.At({0, 0})->Base().SortingOrder(), 40);
    // A zero offset means back in the slot, and the order passed along with it is not used: 40
    // goes in and the stone ends at 0.
    View.SetDragOffset({0, 0}, {0, 0}, 40);
    ExpectNear(PositionOf({0, 0}), View.CellToLocal({0, 0}));
    EXPECT_EQ(View.At({0, 0})->Base().SortingOrder(), 0);
    View.SetDragOffset({7, 7}, {1, 1}, 20);  // no stone: nothing
}

class BoardViewWeaveTest : public Testing::BoardViewTest {
  protected:
    // A tier-3 Attack special at (1, 1) bound in a row of three, on a board of four rows.
    static constexpr const char* TierThreeBoard =
        "S V M R S\n"
        "V A3 A A M\n"
        "M R S V R\n"
        "S V M R S";
    static Core::WeaveState TierThreeRow() {
        Core::WeaveState weave;
        weave.Bind({Core::Pattern(Core::StoneType::Attack, {{1, 1}, {2, 1}, {3, 1}}),
                    {1, 1},
                    false,
                    Core::BurstAxis::Row});
        return weave;
    }
};

// The special's square covers columns 0 to 2 and rows 0 to 2. Bound wins over doomed at (1, 1) and
// (2, 1), while (3, 1) is bound but lies outside the square.
TEST_F(BoardViewWeaveTest, ABoundTierThreeSpecialDoomsTheSquareAroundItButNotBoundCells) {
    const Core::Board board = BoardText::Parse(TierThreeBoard);
    View.Build(board);
    const Core::WeaveState weave = TierThreeRow();
    View.SetBound(&weave, &board);

    const char* const expected =
        "DDDI\n"  // I idle, B bound, D doomed; the last column is left out
        "DBBB\n"
        "DDDI\n"
        "IIII";
    std::string marks;
    for (int y = 0; y < 4; ++y) {
        if (y > 0) marks += '\n';
        for (int x = 0; x < 4; ++x) {
            const Mood mark = View.MarkOf({x, y});
            // A mood that does not belong here turns into "?", which appears nowhere in the
            // expected text, so it cannot pass unnoticed.
            marks += mark == Mood::Bound ? 'B' : mark == Mood::Doomed ? 'D' : mark == Mood::Idle ? 'I' : '?';
            EXPECT_EQ(View.At({x, y})->CurrentMood(), mark);
        }
    }
    EXPECT_EQ(marks, expected);
    // Only the bound special shows a charge.
    EXPECT_EQ(View.At({1, 1})->Charge(), 3);
    EXPECT_EQ(View.At({2, 1})->Charge(), 0);

    View.SetBound(nullptr, nullptr);
    for (Coord cell : board.AllCoords()) {
        EXPECT_EQ(View.MarkOf(cell), Mood::Idle);
        EXPECT_EQ(View.At(cell)->CurrentMood(), Mood::Idle);
        EXPECT_EQ(View.At(cell)->Charge(), 0);
    }
}

// The doomed cells are exactly those the resolution's blasts clear: afflicted stones in the blast's
// square survive it, so they are not doomed.
TEST_F(BoardViewWeaveTest, AfflictedStonesInABlastAreNotDoomedAsTheResolutionSparesThem) {
    // Seven cells of the square are not bound. One stone of each affliction takes away three of
    // them, which leaves (1, 0), (2, 0), (0, 1) and (1, 2).
    Core::Board board = BoardText::Parse(TierThreeBoard);
    const auto afflict = [&](Coord at, Core::AfflictionKind kind) {
        // With returns a changed stone that has to be stored back. This is done before Build and
        // before the copy for the resolver, so that marks and blasts start from the same
        // afflictions.
        board[at] = board[at].With(Core::Affliction(kind, 1, 600000));
    };
    afflict({0, 0}, Core::AfflictionKind::Frozen);
    afflict({2, 2}, Core::AfflictionKind::Threat);
    afflict({0, 2}, Core::AfflictionKind::Infection);
    View.Build(board);
    const Core::WeaveState weave = TierThreeRow();
    View.SetBound(&weave, &board);

    // The resolver gets a copy, so board stays the one the marks were made from. The fixed seed
    // gives the same refill in each run.
    Core::Board resolved = board;
    Core::Rng refill = Core::Rng::ForStream(1, Core::RngStream::Refill);
    Core::Rng reshuffle = Core::Rng::ForStream(1, Core::RngStream::Reshuffle);
    const Core::ResolutionResult result = Core::Resolver::Resolve(
        resolved, Core::Ruleset(), weave, Core::WeaveEndReason::Timer, refill, reshuffle, 0);
    std::vector<Coord> blasted;
    // Only the first step is compared: cascades after it depend on the refilled stones, which the
    // marks cannot foretell.
    for (const Core::Detonation& detonation : result.Steps.at(0).Detonations)
        blasted.insert(blasted.end(), detonation.Cleared.begin(), detonation.Cleared.end());
    // Brings the cells into the row-by-row order in which AllCoords lists the doomed ones, as the
    // vectors are compared element by element.
    std::sort(blasted.begin(), blasted.end());

    std::vector<Coord> doomed;
    for (Coord cell : board.AllCoords())
        if (View.MarkOf(cell) == Mood::Doomed) doomed.push_back(cell);
    EXPECT_EQ(doomed, blasted);
    EXPECT_EQ(doomed, (std::vector<Coord>{{1, 0}, {2, 0}, {0, 1}, {1, 2}}));
}

TEST_F(BoardViewWeaveTest, ChargedFusionCellsAreMarkedChargedAndABoundSpecialAmongThemKeepsItsCharge) {
    const Core::Board board = BoardText::Parse(
        "S V M R\n"
        "V A2 S2 M\n"
        "M R S V");
    View.Build(board);
    Core::WeaveState weave;
    const auto recipe = Core::SpecialEffects::FindRecipe(board[{1, 1}], board[{2, 1}]);
    ASSERT_TRUE(recipe.has_value());
    weave.Fusions.push_back({{1, 1}, {2, 1}, *recipe});
    // The fusion was put into the list directly and not through a call such as Bind, so the bound
    // cells have to be worked out again before SetBound reads the weave.
    weave.RebuildBoundCells();
    View.SetBound(&weave, &board);
    EXPECT_EQ(View.MarkOf({1, 1}), Mood::Charged);
    EXPECT_EQ(View.MarkOf({2, 1}), Mood::Charged);
    EXPECT_EQ(View.At({1, 1})->Charge(), 2);
    // The recipe's area is doomed around the two.
    std::vector<Coord> area;
    Core::SpecialEffects::CollectRecipeArea(board, {1, 1}, *recipe, area);
    // With an empty area the loop below would check nothing and still pass.
    ASSERT_FALSE(area.empty());
    for (Coord cell : area) {
        // The two fusing cells keep Charged even if the area covers them, as checked above.
        if (cell == Coord{1, 1} || cell == Coord{2, 1}) continue;
        EXPECT_EQ(View.MarkOf(cell), Mood::Doomed) << cell.ToString();
    }
}

class BoardViewMoveTest : public Testing::BoardViewTest {};

// A base of -1 selects the usual 0.1 s for a whole cell, and shorter ways take their share of it.
// A throw shortens the time: at 2.5 it is 0.1 / 1.5 ≈ 0.0667 s. However hard the throw, 0.045 s
// remains the least.
TEST_F(BoardViewMoveTest, SlideTimesFollowTheDistanceLeftAndTheThrow) {
    View.Build(BoardText::Parse("A S"));
    const struct {
        float Distance, Launch, Base, Expected;
    } cases[] = {
        {0.5f, 5, -1, 0.045f},                         // half a cell thrown hard: the shortest slide
        {1, 0, 0.19f, 0.19f},                          // a refusal's full return
        {2, 0, -1, 0.1f},                              // more than a cell counts as one
        {0.5f, 0, -1, 0.05f},      {1, -3, -1, 0.1f},  // a negative throw counts as none
        {1, 2.5f, -1, 0.0666667f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(View.SlideDuration(c.Distance, c.Launch, c.Base), c.Expected, 1e-5f)
            << c.Distance << " " << c.Launch << " " << c.Base;
    }
}

TEST_F(BoardViewMoveTest, ACommittedSwapExchangesTheSlotsAtOnceAndLandsBothStones) {
    View.Build(BoardText::Parse("A S\nV M"));
    StoneView* held = View.At({0, 0});
    StoneView* partner = View.At({1, 0});
    View.SetDragOffset({0, 0}, {0.5f, 0}, 40);
    View.SetDragOffset({1, 0}, {-0.2f, 0}, 20);

    // Starting the routine already runs it up to its first wait, so the slots are exchanged before
    // any frame has passed. Code that asks the grid during the slide finds the stones in their new
    // cells.
    Engine::RoutineHandle swap = View.StartRoutine(View.PlayCommitSwap({0, 0}, {1, 0}, 5));
    EXPECT_EQ(View.At({1, 0}), held);
    EXPECT_EQ(View.At({0, 0}), partner);
    EXPECT_EQ(held->Cell(), (Coord{1, 0}));
    EXPECT_EQ(partner->Cell(), (Coord{0, 0}));
    // Still lifted while it slides.
    EXPECT_EQ(held->Base().SortingOrder(), 40);

    // .045 s: reached in the second frame after the one it started in, then the frame that puts them down.
    Step(2);
    EXPECT_TRUE(swap.Running());
    Step();
    EXPECT_FALSE(swap.Running());
    ExpectNear(PositionOf({1, 0}), View.CellToLocal({1, 0}));
    ExpectNear(PositionOf({0, 0}), View.CellToLocal({0, 0}));
    EXPECT_EQ(held->Base().SortingOrder(), 0);
    EXPECT_EQ(partner->Base().SortingOrder(), 0);
}

TEST_F(BoardViewMoveTest, ARefusedMoveSlidesHomeThenWobblesAlongTheMoveAndDiesAway) {
    View.Build(BoardText::Parse("A S\nV M"));
    StoneView* held = View.At({0, 0});
    // Cell (0, 1) lies below (0, 0), so the offset toward it is -1 in world y, and the wobble has
    // to show in y alone.
    View.SetDragOffset({0, 0}, {0, -1}, 40);  // held one cell out, toward (0, 1)

    const double start = Now();
    Engine::RoutineHandle back = View.StartRoutine(View.PlayReturn({0, 0}, {0, 1}, true, 0));
    const Vector3 home = View.CellToLocal({0, 0});
    float largest = 0;
    double wobbleStart = -1;
    // The limit of 2 s ends the loop if the routine does not finish, and the check after the loop
    // then fails.
    while (back.Running() && Now() - start < 2) {
        Step();
        const Vector3 at = held->GetTransform().LocalPosition();
        // Samples only after the 0.19 s slide home is over. During the slide the stone is up to a
        // whole cell away and would break the amplitude limit of 0.11.
        if (Now() - start >= 0.19 + 1.5 * Frame) {
            if (wobbleStart < 0) wobbleStart = Now();
            // Only along the move's axis, never beyond the amplitude.
            EXPECT_NEAR(at.x, home.x, 1e-5f);
            largest = std::max(largest, std::fabs(at.y - home.y));
            EXPECT_LE(std::fabs(at.y - home.y), 0.11f + 1e-5f);
        }
    }
    EXPECT_FALSE(back.Running());
    // Proves that there was a wobble at all: a stone standing still in its slot would pass each
    // check inside the loop.
    EXPECT_GT(largest, 0.05f);
    EXPECT_NEAR(Now() - start, 0.19 + 0.2, 3 * Frame);
    EXPECT_EQ(View.At({0, 0}), held);  // the grid is not changed
    ExpectNear(held->GetTransform().LocalPosition(), home);
    EXPECT_EQ(held->Base().SortingOrder(), 0);
}

// Half a cell without a throw takes half of the 0.1 s of a whole swap. The longer base of 0.19 s
// belongs to the refused move with its shake.
TEST_F(BoardViewMoveTest, AReturnWithoutShakeSlidesHomeInASwapTime) {
    View.Build(BoardText::Parse("A S"));
    View.SetDragOffset({0, 0}, {0.5f, 0}, 40);
    View.SetDragOffset({1, 0}, {-0.5f, 0}, 20);
    const double took = Run(View.PlayReturn({0, 0}, {1, 0}, false, 0));
    EXPECT_NEAR(took, 0.05, 2 * Frame);
    ExpectNear(PositionOf({0, 0}), View.CellToLocal({0, 0}));
    ExpectNear(PositionOf({1, 0}), View.CellToLocal({1, 0}));
    EXPECT_EQ(View.At({1, 0})->Base().SortingOrder(), 0);
}

TEST_F(BoardViewMoveTest, TheBoardLeavesBottomRowFirstAndArrivesFromJustAboveItsSlots) {
    View.Build(BoardText::Parse(Board6));
    // The bottom-left stone starts at once, the top row a quarter second later.
    Engine::RoutineHandle leave = View.StartRoutine(View.PlayLeave());
    // Ten frames are about 0.17 s: the bottom-left stone is on its way, but the top row is still
    // waiting for its start.
    Step(10);
    EXPECT_LT(PositionOf({0, 5}).y, View.CellToLocal({0, 5}).y - 0.01f);
    ExpectNear(PositionOf({5, 0}), View.CellToLocal({5, 0}));
    while (leave.Running()) Step();
    ExpectNear(PositionOf({2, 3}), View.CellToLocal({2, 3}) + Vector3(0, -8, 0));

    // Parks the stones 14 cells above their slots until the arrival, which then starts from its
    // own height of 6 + 1 = 7 cells.
    View.HoldAbove();
    ExpectNear(PositionOf({2, 3}), View.CellToLocal({2, 3}) + Vector3(0, 14, 0));
    const double start = Now();
    Engine::RoutineHandle arrive = View.StartRoutine(View.PlayArrive());
    // Not from the parked height: Height + 1 cells above the slot.
    ExpectNear(PositionOf({5, 0}), View.CellToLocal({5, 0}) + Vector3(0, 7, 0));
    bool landedBeforeTheEnd = false;
    while (arrive.Running()) {
        Step();
        // The stones land before the routine ends at 1.12 s, so after the first second they must
        // stand in their slots. The flag shows that this branch was reached, without which the
        // check would prove nothing.
        if (arrive.Running() && Now() - start > 1.0) {
            landedBeforeTheEnd = true;
            for (Coord cell : Core::BoardText::Parse(Board6).AllCoords()) {
                EXPECT_NEAR(PositionOf(cell).y, View.CellToLocal(cell).y, 1e-4f) << cell.ToString();
            }
        }
    }
    EXPECT_TRUE(landedBeforeTheEnd);
    EXPECT_NEAR(Now() - start, 1.12, 2 * Frame);
    ExpectNear(PositionOf({5, 0}), View.CellToLocal({5, 0}));
}

// On a tall screen the view reaches further below the board than the drop: every stone still ends
// out of sight, none waits at the bottom edge for the next board.
TEST_F(BoardViewMoveTest, TheLeavingBoardEndsBelowTheViewOfATallScreen) {
    // The top row stands at y = 2.5, and a drop of 8 would end it at -5.5, which this view still
    // shows. The way down therefore has to follow from the camera and not from the usual drop.
    Engine::GameObject& eye = World.CreateObject("Eye");
    eye.GetTransform().SetLocalPosition({0, 0, -10});
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    camera.SetPixelSize(100, 400);
    camera.OrthographicSize = 12;
    Step();
    View.Build(BoardText::Parse(Board6));
    Run(View.PlayLeave());
    // The lower edge of the view, brought into the board's own space so that it can be compared
    // with the stone positions. Half a cell is added to each position below, because the stone's
    // top edge has to be out of sight too.
    const float bottom =
        View.GetTransform().InverseTransformPoint(camera.ViewportToWorldPoint({0.5f, 0, 0})).y;
    for (Coord cell : BoardText::Parse(Board6).AllCoords())
        EXPECT_LT(PositionOf(cell).y + View.CellSize() / 2, bottom) << cell.ToString();
}

// Before a Build there are no stones to move. Leaving and arriving then end in the frame they
// start in, and HoldAbove must cope with the empty grid as well.
TEST_F(BoardViewMoveTest, LeavingLastsItsTotalAndMovesBeforeABuildEndAtOnce) {
    EXPECT_NEAR(Run(View.PlayLeave()), 0, 1e-9);
    EXPECT_NEAR(Run(View.PlayArrive()), 0, 1e-9);
    View.HoldAbove();
    View.Build(BoardText::Parse(Board6));
    EXPECT_NEAR(Run(View.PlayLeave()), 1.1, 2 * Frame);
}

// Drawn: each stone's face on its own cell, and nothing where a stone has vanished.
TEST(BoardViewDrawingTest, EachStoneIsDrawnOnItsCell) {
    using namespace Engine::Testing;
    TestFrame frame(32, 16, 8);
    auto face = [](Engine::Rgba8 colour) {
        return Engine::Sprite::Whole(Engine::Texture::FromImage(Engine::Image::Filled(4, 4, colour)), 4);
    };
    StoneCatalog::Classes_t classes;
    // The catalogue gets art for just the two types on the board. The first entry of Tiers serves
    // the plain stones, written without a number in the board text.
    for (auto [type, colour] :
         {std::pair{Core::StoneType::Attack, Red}, std::pair{Core::StoneType::Defense, Blue}}) {
        StoneClassArt art;
        art.Type = type;
        art.Tiers[0].Normal = face(colour);
        classes.push_back(art);
    }
    auto catalog = std::make_shared<StoneCatalog>();
    catalog->SetClasses(classes);
    BoardView& view = frame.world.CreateObject("Board").AddComponent<BoardView>();
    view.Catalog = catalog;
    view.Build(BoardText::Parse("A S"));

    // The two cells of a 2 × 1 board are centred on x = -0.5 and 0.5, so each sample hits the
    // middle of one face.
    ExpectPixels(frame, frame.Draw(), {{{-0.5f, 0}, Red}, {{0.5f, 0}, Blue}});
    // No frame is stepped before the next picture, so the stone has to be gone from the drawing at
    // once and leave the black background.
    view.Vanish({1, 0});
    ExpectPixels(frame, frame.Draw(), {{{-0.5f, 0}, Red}, {{0.5f, 0}, Black}});
}

}  // namespace
}  // namespace Ombrel::Game
