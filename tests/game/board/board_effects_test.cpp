/*
 * Steps a simulated world at a fixed 60 frames a second and checks the numbers behind the board's
 * visual effects: positions, sizes, delays, counts and the order of calls. EffectsTest puts
 * shards, detonation pulses and a camera shake beside one board view, and the thread and threat
 * fixtures extend it with components on the same board object. The tests change an effect's state
 * directly, then advance frames, because movement, fading and drawing happen as the world steps.
 * Two tests play a whole resolution instead and compare an event log, once with the effects
 * attached and once on a board without them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/board_text.h"
#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/shared.h"
#include "game/board/camera_shake.h"
#include "game/board/detonation_fx.h"
#include "game/board/shards.h"
#include "game/board/threat_charge.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::AfflictionKind;
using Core::BoardText;
using Core::Coord;
using Core::DetonationKind;
using Core::StoneType;
using Engine::Vector2;
using Engine::Vector3;
using Testing::ExpectNear;
using Testing::UnitSprite;

using Engine::Pi;
// The first three channels are 1, a half and a quarter, which a float holds exactly, so a
// renderer's colour can be compared with EXPECT_EQ.
const Engine::Colour Ember{1, 0.5f, 0.25f, 1};
// Each row is the one above shifted left by one, so equal letters touch only diagonally and no
// line of the board holds two alike side by side.
const char* const Board6 = "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A";

// Fills in what the effects tests need and leaves the other fields at their defaults, Type among
// them; a test that needs a type sets it afterwards.
Core::Detonation Blast(DetonationKind kind, Coord anchor, int tier, std::vector<Coord> cleared) {
    Core::Detonation d;
    d.Kind = kind;
    d.Anchor = anchor;
    d.Tier = tier;
    d.Cleared = std::move(cleared);
    return d;
}

// A board view with every effect beside it, its art all unit squares.
class EffectsTest : public Testing::BoardViewTest {
  protected:
    // The member initialisers below have run by the time this body does, so the component
    // references are already bound. The base fixture has likewise set the view's catalogue and
    // stepped one frame before the board is built.
    EffectsTest() {
        Pieces.Sprites = {UnitSprite("shard a"), UnitSprite("shard b")};
        Fx.Flash = UnitSprite("flash");
        Fx.Beam = UnitSprite("beam");
        Fx.Shake = &Shake;
        View.Build(BoardText::Parse(Board6));
    }

    // These are references to components created through World, which the base class declares and
    // therefore constructs first.
    Shards& Pieces = BoardObject.AddComponent<Shards>();
    DetonationFx& Fx = BoardObject.AddComponent<DetonationFx>();
    CameraShake& Shake = World.CreateObject("Eye").AddComponent<CameraShake>();
};

TEST_F(EffectsTest, ShardsSpreadEvenlyAndEndSlowedAndFallen) {
    Pieces.Throw({1, 1, 0}, Ember, 4, 2.6f, 1, 1);
    ASSERT_EQ(Pieces.Live(), 4);
    // Right, up, left, down, each within a quarter radian, alternating sprites.
    for (int i = 0; i < 4; ++i) {
        const Shards::Shard& shard = Pieces.InFlight()[static_cast<std::size_t>(i)];
        const float angle = std::atan2(shard.Velocity.y, shard.Velocity.x);
        // atan2 answers between -π and π while the expected angle runs up to 3π/2. For the fourth
        // shard, about -π/2 less 3π/2 is -2π, which remainder folds to about 0; a plain difference
        // would fail.
        float off = std::remainder(angle - Pi / 2 * static_cast<float>(i), 2 * Pi);
        EXPECT_LE(std::abs(off), 0.25f + 1e-5f) << i;
        EXPECT_EQ(shard.Renderer->Sprite()->Name(), i % 2 == 0 ? "shard a" : "shard b");
        EXPECT_EQ(shard.Renderer->Colour(), Ember);
    }
    // A shard at 2.6 cells a second with a life of .5 s comes to rest .65 cells out and 1.6 lower.
    Shards::Shard shard = Pieces.InFlight()[0];
    // The thrown velocity and life vary, so both are replaced with known values to make the end
    // point predictable. InFlight gives read access only, hence the cast to write the copy back.
    shard.Velocity = {2.6f, 0, 0};
    shard.Life = 0.5f;
    const_cast<Shards::Shard&>(Pieces.InFlight()[0]) = shard;
    // Stops just short of the 0.5 s life, so the shard is still in flight when its position is
    // read. A speed falling evenly from 2.6 to zero covers half of 2.6 × 0.5, which is 0.65; the
    // tolerance absorbs the missing 0.0001 s.
    StepBy(0.4999);
    ExpectNear(shard.Renderer->GetTransform().LocalPosition(), {1 + 0.65f, 1 - 1.6f, 0}, 2e-3f);
    Pieces.Throw({0, 0, 0}, Ember, 0, 1, 1, 1);
    // Removes the art while earlier shards are still flying, so the next throw asks for three
    // shards with no sprite to give them.
    Pieces.Sprites.clear();
    Pieces.Throw({0, 0, 0}, Ember, 3, 1, 1, 1);
    Step(60);
    EXPECT_EQ(Pieces.Live(), 0) << "no new shards without art or a count, and the old ones are done";
}

TEST_F(EffectsTest, ABurstsBeamSpansItsRowOrColumnThroughTheBoardsMiddle) {
    // A row burst from (1, 2) and a column burst from (4, 1) on a 6 × 6 board.
    Fx.Play(Blast(DetonationKind::LineBurst, {1, 2}, 2, {{0, 2}, {1, 2}, {5, 2}}), View, Ember);
    Fx.Play(Blast(DetonationKind::LineBurst, {4, 1}, 2, {{4, 0}, {4, 1}, {4, 5}}), View, Ember);
    // Two pulses per burst, the beam first and then a flash on the anchor: 0 and 1 belong to the
    // row, 2 and 3 to the column.
    ASSERT_EQ(Fx.Live().size(), 4u);
    const DetonationFx::Pulse& row = Fx.Live()[0];
    // The anchor sets the beam's height only. Its x is 0, the middle of the board, although the
    // anchor stands in column 1.
    ExpectNear(row.At, {0, View.CellToLocal({1, 2}).y, 0});
    ExpectNear(Vector3(row.Size), {6.6f, 1.6f, 0});
    EXPECT_FLOAT_EQ(row.Angle, 0);
    EXPECT_EQ(row.Renderer->Sprite()->Name(), "beam");
    ExpectNear(Fx.Live()[1].At, View.CellToLocal({1, 2}));
    ExpectNear(Vector3(Fx.Live()[1].Size), {2.2f, 2.2f, 0});
    const DetonationFx::Pulse& column = Fx.Live()[2];
    ExpectNear(column.At, {View.CellToLocal({4, 1}).x, 0, 0});
    // The column's beam is the same 6.6 by 1.6 sprite turned upright, so its size is not swapped;
    // swapping the size as well as turning it would lay it flat again.
    EXPECT_FLOAT_EQ(column.Angle, 90);
    ExpectNear(Vector3(column.Size), {6.6f, 1.6f, 0});
    EXPECT_EQ(Pieces.Live(), 28);
    EXPECT_FLOAT_EQ(Shake.Strength(), 0.65f);
    EXPECT_EQ(Fx.Played(), 2);
}

TEST_F(EffectsTest, CollapsesFlashCellByCellAndFusionsByTheirTierSum) {
    std::vector<Coord> twenty;
    // Fills rows of six from the top: cell 7 is (1, 1), and the last, cell 19, is (1, 3).
    for (int i = 0; i < 20; ++i) twenty.push_back({i % 6, i / 6});
    Fx.Play(Blast(DetonationKind::ResonantCollapse, {2, 2}, 4, twenty), View, Ember);
    // Twenty cell flashes, followed by one larger pulse at index 20.
    ASSERT_EQ(Fx.Live().size(), 21u);
    // Successive cells start 0.03 s apart, and 19 gaps make 0.57 s.
    EXPECT_NEAR(Fx.Live()[19].Delay - Fx.Live()[0].Delay, 0.57f, 1e-5f);
    ExpectNear(Vector3(Fx.Live()[20].Size), {4.2f, 4.2f, 0});
    EXPECT_NEAR(Fx.Live()[20].Life, 0.72f, 1e-5f);
    EXPECT_EQ(Pieces.Live(), 24);
    EXPECT_FLOAT_EQ(Shake.Strength(), 1);

    const struct {
        int TierSum;
        float Size;
    } fusions[] = {{6, 5.4f}, {2, 4.2f}};
    for (const auto& f : fusions) {
        // Play appends its pulses and no frame passes in this loop, so the old size is the index
        // of the new fusion's first pulse.
        const std::size_t before = Fx.Live().size();
        Fx.Play(Blast(DetonationKind::Recipe, {0, 0}, f.TierSum, {{0, 0}, {1, 0}}), View, Ember);
        EXPECT_FLOAT_EQ(Fx.Live()[before].Size.x, f.Size) << f.TierSum;
    }
    // Even with Seconds this small the pulse lives 0.05 s. The empty list of cleared cells also
    // shows that an explosion draws its pulse without any.
    Fx.Seconds = 0.01f;
    Fx.Play(Blast(DetonationKind::Explosion, {0, 0}, 3, {}), View, Ember);
    EXPECT_FLOAT_EQ(Fx.Live().back().Life, 0.05f);
    EXPECT_FLOAT_EQ(Fx.Live().back().Size.x, 3.6f);
}

TEST_F(EffectsTest, APulseWaitsItsDelayThenGrowsToFullSizeAtFortyPercentAndFades) {
    Fx.Play(Blast(DetonationKind::ResonantCollapse, {0, 0}, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}), View,
            Ember);
    // Copied rather than referenced, since the list is empty by the end of the test while the
    // renderer is still being asked about.
    const DetonationFx::Pulse last = Fx.Live()[3];  // the fourth cell, 0.09 s late
    // Three frames are 0.05 s, short of the 0.09 s wait.
    Step(3);
    EXPECT_FLOAT_EQ(last.Renderer->GetTransform().LocalScale().x, 0) << "still waiting";
    // Sixteen frames in all are 0.267 s, or 0.177 s after the wait, about 92 percent of the 0.192
    // s of growth. Even growth would have reached just 1.38 here, so the check relies on the
    // growth slowing towards its end.
    Step(13);  // 0.48 × 0.4 of its life after the wait
    EXPECT_NEAR(last.Renderer->GetTransform().LocalScale().x, 1.5f, 0.02f);
    EXPECT_LT(last.Renderer->Colour().a, 1);
    Step(60);
    EXPECT_TRUE(Fx.Live().empty());
    // The renderer outlives its pulse and is switched off, not destroyed, which is what makes this
    // read valid.
    EXPECT_FALSE(last.Renderer->Enabled());
}

// Weave threads on the same board.
class WeaveThreadsTest : public EffectsTest {
  protected:
    WeaveThreadsTest() {
        Threads.ThreadSprite = UnitSprite("thread");
        Threads.AuraSprite = UnitSprite("aura");
        Threads.MoteSprite = UnitSprite("mote");
    }

    // Binds the patterns in the order given, with the same plain settings for each, so results
    // differ by the cells alone.
    static Core::WeaveState Weave(std::vector<Core::Pattern> patterns) {
        Core::WeaveState weave;
        for (Core::Pattern& pattern : patterns)
            weave.Bind({std::move(pattern), {}, false, Core::BurstAxis::Row});
        return weave;
    }
    // Both ends are included: Row(0, 0, 2) is the three cells (0, 0), (1, 0) and (2, 0). The type
    // is Attack whatever stones the board holds there.
    static Core::Pattern Row(int y, int from, int to) {
        std::vector<Coord> cells;
        for (int x = from; x <= to; ++x) cells.push_back({x, y});
        return Core::Pattern(StoneType::Attack, cells);
    }

    WeaveThreads& Threads = BoardObject.AddComponent<WeaveThreads>();
};

TEST_F(WeaveThreadsTest, IntensityGrowsWithTheBoundCells) {
    // A straight pattern has one link fewer than its cells, so rows of 4 and 3 give 3 + 2 = 5. The
    // intensities fit 0.3 + 0.7 × (cells - 3) / 9: three cells give 0.3, seven give about 0.611
    // and twelve give 1.
    const struct {
        std::vector<Core::Pattern> Patterns;
        int Links;
        float Intensity;
    } cases[] = {
        {{Row(0, 0, 2)}, 2, 0.3f},
        {{Row(0, 0, 3), Row(2, 0, 2)}, 5, 0.3f + 0.7f * 4 / 9},
        {{Row(0, 0, 5), Row(1, 0, 5)}, 10, 1},
    };
    const Core::Board board = BoardText::Parse(Board6);
    for (const auto& c : cases) {
        const Core::WeaveState weave = Weave(c.Patterns);
        Threads.Show(&weave, &board);
        EXPECT_EQ(Threads.ThreadCount(), c.Links);
        EXPECT_NEAR(Threads.Intensity(), c.Intensity, 1e-5f);
        EXPECT_EQ(Threads.LiveAuras(), weave.BoundCells.size());
    }
    // An L shape links along both arms.
    const Core::WeaveState ell =
        Weave({Core::Pattern(StoneType::Rune, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}})});
    // Two links run along the row and two down the column, all meeting at the corner (0, 0).
    // Chaining the cells in list order would also count four, so the count does not tell the two
    // apart.
    Threads.Show(&ell, &board);
    EXPECT_EQ(Threads.ThreadCount(), 4);
}

TEST_F(WeaveThreadsTest, BoundSpecialsAndFusionsChargeTheirThreads) {
    // The A2 in the middle of the bound row is what raises the charge: the same weave drops to 0
    // below when no board is passed to look it up in.
    const Core::Board board = BoardText::Parse("A A2 A S\nV S M R");
    Core::WeaveState weave = Weave({Row(0, 0, 2)});
    Threads.Show(&weave, &board);
    EXPECT_FLOAT_EQ(Threads.Charge(), 0.5f);
    EXPECT_FLOAT_EQ(Threads.Links()[0].Charge, 0.5f);
    Threads.Show(&weave, nullptr);
    EXPECT_FLOAT_EQ(Threads.Charge(), 0) << "without a board every pattern is plain";

    Core::WeaveState fusion;
    fusion.Fusions.push_back({{0, 1}, {1, 1}, {}});
    fusion.Fusions[0].Recipe.Name = "Greater Explosion";
    fusion.Fusions[0].Recipe.TierSum = 6;
    // The fusion was pushed straight into the list, so the set of bound cells has to be brought up
    // to date by hand before the weave is shown.
    fusion.RebuildBoundCells();
    Threads.Show(&fusion, &board);
    ASSERT_EQ(Threads.ThreadCount(), 1);
    EXPECT_FLOAT_EQ(Threads.Charge(), 0.75f);
    // The thread reaches a little past both stones' centres.
    ExpectNear(Threads.Links()[0].From, View.CellToLocal({0, 1}) - Vector3(0.06f, 0, 0));
    // Positions come from the view, which still has the fixture's 6 × 6 layout; the 4 × 2 board
    // passed to Show does not move them.
    ExpectNear(Threads.Links()[0].To, View.CellToLocal({1, 1}) + Vector3(0.06f, 0, 0));
    // TierSum stays at 6, so the fall from 0.75 to 0.5 comes from the missing name alone.
    fusion.Fusions[0].Recipe.Name.clear();
    Threads.Show(&fusion, &board);
    EXPECT_FLOAT_EQ(Threads.Charge(), 0.5f);
}

TEST_F(WeaveThreadsTest, ThreadsAreDrawnAsSegmentsUntilTheWeaveCloses) {
    const Core::Board board = BoardText::Parse(Board6);
    const Core::WeaveState weave = Weave({Row(0, 0, 2), Row(3, 1, 3)});
    Threads.Show(&weave, &board);
    // Show sets up the links, but their segments are built during a frame, so the counts are read
    // after a step.
    Step();
    // Four links of a main strand and two helix strands, ten segments each, all quads of one mesh.
    EXPECT_EQ(Threads.LiveSegments(), 4 * 3 * 10);
    const Engine::GameObject& segments = *BoardObject.Find("Threads")->Find("Segments");
    // Four vertices for each of the 120 quads, 480 in all.
    EXPECT_EQ(segments.GetComponent<Engine::MeshFilter>()->Mesh()->Vertices().size(), 4u * 4 * 3 * 10);
    // A setting of 1 still gives two segments a strand: 4 links × 3 strands × 2 = 24.
    Threads.Segments = 1;
    Step();
    EXPECT_EQ(Threads.LiveSegments(), 4 * 3 * 2);

    Threads.Clear();
    EXPECT_EQ(Threads.ThreadCount(), 0);
    EXPECT_EQ(Threads.LiveSegments(), 0);
    EXPECT_EQ(Threads.LiveAuras(), 0);
    // The counts drop at once in Clear, while the renderers are checked after the next frame.
    Step();
    EXPECT_FALSE(segments.GetComponent<Engine::MeshRenderer>()->Enabled());
    // The aura objects stay as children after a clear, so it is their renderers that must be off.
    for (const Engine::GameObject* aura : BoardObject.Find("Auras")->Children()) {
        EXPECT_FALSE(aura->GetComponent<Engine::SpriteRenderer>()->Enabled());
    }
    Step(90);
    EXPECT_TRUE(Threads.Motes().empty()) << "motes in flight fade out on their own";
}

TEST_F(WeaveThreadsTest, ACascadesPatternsShowWithASourcePerPatternCell) {
    const std::vector<Core::Pattern> crossing = {Row(1, 0, 2),
                                                 Core::Pattern(StoneType::Attack, {{1, 0}, {1, 1}, {1, 2}})};
    Threads.ShowPatterns(crossing);
    EXPECT_EQ(Threads.PatternsShown(), 1);
    // Three cells from the row and three from the column; (1, 1) lies in both.
    EXPECT_EQ(Threads.SourceCount(), 6) << "the shared cell counts twice";
    EXPECT_EQ(Threads.LiveAuras(), 6);
    Threads.ShowPatterns({});
    // An empty list takes the sources away without counting as another showing. The playback log
    // further down relies on this: it reads one showing with no links left.
    EXPECT_EQ(Threads.PatternsShown(), 1);
    EXPECT_EQ(Threads.SourceCount(), 0);
}

TEST_F(WeaveThreadsTest, SparksNeverFlyBackwardsOnALongFrame) {
    const Core::Board board = BoardText::Parse(Board6);
    const Core::WeaveState weave = Weave({Row(0, 0, 5), Row(1, 0, 5)});
    Threads.Show(&weave, &board);
    Step(30);
    // The first frame is 24 normal frames long and the second 120, so sparks due at many moments
    // inside one frame must all be placed together.
    for (double frame : {0.4, 2.0}) {
        SCOPED_TRACE(frame);
        StepBy(frame);
        for (const Mote& mote : Threads.Motes()) {
            if (mote.Kind != MoteKind::Spark) continue;
            const Vector3 at = mote.Renderer->GetTransform().LocalPosition();
            // Every spark lies on its own side of the cell it left, never behind it.
            const Vector3 from = mote.From;
            // The dot product of the way travelled and the velocity is negative for a spark behind
            // its starting cell. The small allowance is for rounding at zero distance.
            EXPECT_GE((at - from).x * mote.Velocity.x + (at - from).y * mote.Velocity.y, -1e-5f);
            // The bound is the distance covered in the full 2 s at 1.4 times SparkSpeed, so it is
            // tight for the second frame and generous for the first.
            EXPECT_LE((at - from).XY().Length(), Threads.SparkSpeed * 1.4f * 2 + 1e-3f);
        }
        // Keeps one long frame from flooding the list with motes.
        EXPECT_LT(Threads.Motes().size(), 2000u);
    }
}

// A cascade step on a 3 × 3 board: the top row's pattern, then a line burst from the centre.
Core::ResolutionStep CascadeWithBurst() {
    // Cleared names the pattern's three cells and then the burst's three, and the detonation
    // repeats its own, so the playback must tell which cells go with the burst.
    Core::ResolutionStep step;
    step.Kind = Core::StepKind::Cascade;
    step.Index = 1;
    step.Patterns.push_back(Core::Pattern(StoneType::Attack, {{0, 0}, {1, 0}, {2, 0}}));
    step.Detonations.push_back(Blast(DetonationKind::LineBurst, {1, 1}, 2, {{0, 1}, {1, 1}, {2, 1}}));
    step.Detonations[0].Type = StoneType::Vitality;
    step.Cleared = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    // Two new stones a column replace the two cleared rows; the bottom row is untouched and
    // nothing falls.
    for (int x = 0; x < 3; ++x) {
        step.Spawns.push_back({{x, 0}, StoneType::Rune, 1});
        step.Spawns.push_back({{x, 1}, StoneType::Rune, 2});
    }
    return step;
}

// What the board view raised during a playback, with what its effects had been asked to do by then.
std::vector<std::string> PlayRecorded(Engine::World& world, BoardView& view, const WeaveThreads* threads,
                                      const DetonationFx* fx, const Shards* shards) {
    std::vector<std::string> log;
    // Reads the counters at the moment an event is raised, which turns the log into a record of
    // what ran before what. A null effect adds nothing, so a bare board logs the event names
    // alone.
    auto state = [&] {
        std::string s;
        if (threads)
            s += " shown " + std::to_string(threads->PatternsShown()) + " links " +
                 std::to_string(threads->ThreadCount());
        if (fx) s += " fx " + std::to_string(fx->Played());
        if (shards) s += " thrown " + std::to_string(shards->Thrown());
        return s;
    };
    view.StepBegan.Add([&](const Core::ResolutionStep&) { log.push_back("began" + state()); });
    view.Dissolved.Add([&](const Core::ResolutionStep&, Coord cell, StoneType, Vector3) {
        log.push_back(cell.ToString() + state());
    });
    view.Fell.Add([&](const Core::ResolutionStep&) { log.push_back("fell" + state()); });
    Core::ResolutionResult result;
    result.Steps.push_back(CascadeWithBurst());
    Engine::RoutineHandle playing =
        view.StartRoutine(view.PlayResolution(result, BoardText::Parse("R R R\nR R R\nR M S")));
    // The limit of 600 frames, 10 s, turns a playback that never ends into a failed check instead
    // of a hang.
    for (int i = 0; i < 600 && playing.Running(); ++i) world.Step(1.0 / 60);
    EXPECT_FALSE(playing.Running());
    // The handlers hold references to log and state, which die with this call, so they must go
    // before it returns. The check above is an EXPECT, so this clean-up runs even when it fails.
    view.StepBegan.Clear();
    view.Dissolved.Clear();
    view.Fell.Clear();
    return log;
}

TEST_F(EffectsTest, APlaybackCallsItsEffectsInStepOrder) {
    WeaveThreads& threads = BoardObject.AddComponent<WeaveThreads>();
    threads.ThreadSprite = UnitSprite("thread");
    // Following the thrown count: the three pattern stones bring it to 3, the burst's own throw
    // makes 4 before (1, 1) is logged, and the three burst stones end it at 7. Each stone's entry
    // comes before its own throw, so (0, 0) still reads 0.
    View.Build(BoardText::Parse("A A A\nS V M\nR M S"));
    // The cascade's patterns flash as threads, cleared before the step begins; each stone raises its
    // dissolve before its shards fly; the burst plays (and throws) before its anchor dissolves; the
    // wave's two cells fall due in one frame and go last first.
    EXPECT_EQ(PlayRecorded(World, View, &threads, &Fx, &Pieces),
              (std::vector<std::string>{
                  "began shown 1 links 0 fx 0 thrown 0", "(0,0) shown 1 links 0 fx 0 thrown 0",
                  "(1,0) shown 1 links 0 fx 0 thrown 1", "(2,0) shown 1 links 0 fx 0 thrown 2",
                  "(1,1) shown 1 links 0 fx 1 thrown 4", "(2,1) shown 1 links 0 fx 1 thrown 5",
                  "(0,1) shown 1 links 0 fx 1 thrown 6", "fell shown 1 links 0 fx 1 thrown 7"}));
}

// Derives from the plain view fixture, so the board object carries the view and no effect
// components.
class BareBoardTest : public Testing::BoardViewTest {};

TEST_F(BareBoardTest, APlaybackWithEveryEffectMissingPlaysTheSameAndMakesNoRenderer) {
    View.Build(BoardText::Parse("A A A\nS V M\nR M S"));
    EXPECT_EQ(
        PlayRecorded(World, View, nullptr, nullptr, nullptr),
        (std::vector<std::string>{"began", "(0,0)", "(1,0)", "(2,0)", "(1,1)", "(2,1)", "(0,1)", "fell"}));
    EXPECT_EQ(Shown(), "RRR\nRRR\nRMS");
    // A container for threads, auras or marks would show up as a second child.
    ASSERT_EQ(BoardObject.Children().size(), 1u);
    EXPECT_EQ(BoardObject.Children()[0]->Name(), "Stones");
    EXPECT_EQ(View.Threads(), nullptr);
    EXPECT_EQ(View.Fx(), nullptr);
    // An effect added later is found on first use.
    Shards& late = BoardObject.AddComponent<Shards>();
    // The playback has already run without shards, so a view that remembered their absence would
    // fail here.
    EXPECT_EQ(View.Shards(), &late);
}

// Threat marks on a small board.
class ThreatMarksTest : public EffectsTest {
  protected:
    ThreatMarksTest() {
        Marks.Physical = {UnitSprite("physical"), UnitSprite("physical full")};
        Marks.Frost = UnitSprite("frost");
        Marks.Void = UnitSprite("void");
        Marks.Corruption = UnitSprite("rot");
        Marks.LevelChip = UnitSprite("chip");
        Marks.Charge = &Sparks;
        Sparks.Sprite = UnitSprite("spark");
        // Replaces the 6 × 6 board built by the base fixture, so the view and the marks share one
        // 3 × 3 layout.
        View.Build(Shown);
    }
    // Changes the board data alone; the marks follow at the next Sync. A start of 0 makes the
    // clock run from tick 0 to the deadline.
    void Afflict(Coord cell, AfflictionKind kind, int level, int deadline, int start = 0) {
        Shown[cell] = Shown[cell].With({kind, level, deadline, start});
    }
    // At the default tick of 500, a threat due at 1000 is exactly half run.
    void Sync(int tick = 500) { Marks.Sync(&Shown, tick, nullptr); }

    ThreatMarks& Marks = BoardObject.AddComponent<ThreatMarks>();
    ThreatCharge& Sparks = BoardObject.AddComponent<ThreatCharge>();
    // This member hides the base fixture's Shown() method, so in these tests the name means the
    // board data, not the letters on view.
    Core::Board Shown = BoardText::Parse("A S V\nM R A\nS V M");
};

TEST_F(ThreatMarksTest, EachKindShowsItsLookChipAndShade) {
    Afflict({0, 0}, AfflictionKind::Threat, 1, 1000);
    Afflict({1, 0}, AfflictionKind::Frozen, 2, 0);
    Afflict({2, 0}, AfflictionKind::Corruption, 1, 0);
    Afflict({0, 1}, AfflictionKind::Weaken, 0, 0);
    // Deadline and start are equal, so the clock has no length to divide by; its progress is
    // expected to be 1.
    Afflict({1, 1}, AfflictionKind::Threat, 2, 700, 700);
    Shown[{2, 2}] = Core::Cell::Void(StoneType::Rune).With({AfflictionKind::Void, 0, 0});
    View.Sync(Shown);
    Sync();
    ASSERT_EQ(Marks.Count(), 6);
    // The marks come row by row from the top: (0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 2). The
    // first is at 500 of 1000 ticks, hence 0.5. The weakened stone counts as a mark although it
    // has neither sprite nor digit.
    const struct {
        const char* Sprite;
        const char* Digit;
        float Progress;
    } expected[] = {{"physical", "3", 0.5f}, {"frost", "4", 1},    {"rot", "", 1},
                    {nullptr, "", 1},        {"physical", "4", 1}, {"void", "3", 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Engine::Shared<Engine::Sprite> sprite = Marks.SpriteShowing(i);
        // A missing sprite and a null expected name both become an empty string, so the two can be
        // compared without reading through a null.
        EXPECT_EQ(sprite ? sprite->Name() : std::string(), expected[i].Sprite ? expected[i].Sprite : "");
        EXPECT_EQ(Marks.DigitShowing(i), expected[i].Digit);
        EXPECT_FLOAT_EQ(Marks.ProgressShowing(i), expected[i].Progress);
    }
    // Syncing the marks also changes the stones beneath them, which is why the look has to be
    // restored once the afflictions are gone.
    EXPECT_FLOAT_EQ(View.At({0, 0})->Shade(), 0.8f);
    EXPECT_TRUE(View.At({2, 0})->Rotted());
    EXPECT_FLOAT_EQ(View.At({0, 1})->Shade(), 0.6f);
    EXPECT_FLOAT_EQ(View.At({0, 1})->Saturation(), StoneView::HollowSaturation);
    // A full clock (deadline at its start) feeds no sparks; the half-run one and the void do.
    StepBy(1);
    Sync();
    EXPECT_GT(Sparks.Born(), 0);

    // Once the afflictions are gone the stones get their look back, and no ghost is left.
    Shown = BoardText::Parse("A S V\nM R A\nS V M");
    Sync();
    EXPECT_EQ(Marks.Count(), 0);
    EXPECT_FLOAT_EQ(View.At({0, 0})->Shade(), 1);
    EXPECT_FALSE(View.At({2, 0})->Rotted());
}

TEST_F(ThreatMarksTest, AnExpectedAfflictionShowsOnlyWhenItArrivesThenPunchesIn) {
    Afflict({1, 1}, AfflictionKind::Threat, 1, 1000);
    Marks.Expect({1, 1});
    Sync();
    EXPECT_EQ(Marks.Count(), 0);
    EXPECT_EQ(Marks.Pending(), 1);
    Marks.Arrive({0, 0});  // never expected
    EXPECT_EQ(Marks.Pending(), 1);
    Marks.Arrive({1, 1});
    Sync();
    ASSERT_EQ(Marks.Count(), 1);
    const Engine::GameObject* ring = BoardObject.Find("Threat Marks")->Children()[0]->Find("Ring");
    // The ring rests at 1.3 and its punch starts at 1.6 times that, 2.08. No frame has passed
    // since the arrival, so the full punch is seen.
    EXPECT_NEAR(ring->GetTransform().LocalScale().x, 1.3f * 1.6f, 1e-4f);
    Step(10);  // past 0.16 s
    Sync();
    EXPECT_NEAR(ring->GetTransform().LocalScale().x, 1.3f, 1e-4f);
}

TEST_F(ThreatMarksTest, PendingCellsAndPunchesFallWithTheirStones) {
    Afflict({0, 0}, AfflictionKind::Threat, 1, 1000);
    Afflict({1, 0}, AfflictionKind::Threat, 1, 1000);
    Marks.Expect({0, 0});
    Marks.Expect({1, 0});
    Marks.Arrive({1, 0});
    Core::ResolutionStep step;
    // Each pair is from, then to. The pending target at (0, 0) must move one cell to (0, 1) and
    // not be carried on to (0, 2) by the other fall in its column.
    step.Falls = {{{0, 1}, {0, 2}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 2}}};
    Marks.OnFell(step);
    // The data is rebuilt by hand to match the falls: OnFell moves what the marks remember, not
    // the afflictions on this board.
    Shown = BoardText::Parse("A S V\nM R A\nS V M");
    Afflict({0, 1}, AfflictionKind::Threat, 1, 1000);
    Afflict({1, 2}, AfflictionKind::Threat, 1, 1000);
    Sync();
    ASSERT_EQ(Marks.Count(), 1) << "the pending target fell to (0, 1) and is still pending";
    EXPECT_EQ(Marks.Pending(), 1);
    ExpectNear(Marks.PositionOf(0), View.CellToLocal({1, 2}));
    const Engine::GameObject* ring = BoardObject.Find("Threat Marks")->Children()[0]->Find("Ring");
    EXPECT_GT(ring->GetTransform().LocalScale().x, 1.3f) << "the punch came along";
}

TEST_F(ThreatMarksTest, AReleaseLeavesAFadingGhostAndBurstsShards) {
    Afflict({1, 1}, AfflictionKind::Threat, 1, 1000);
    Sync();
    // The earlier Sync gave the release a mark to leave behind; the cleansed cell now ensures that
    // whatever still shows is the ghost.
    Shown[{1, 1}] = Shown[{1, 1}].Cleansed();
    Marks.Release({1, 1}, false);
    EXPECT_EQ(Marks.LiveShards(), 10);
    EXPECT_EQ(Pieces.InFlight()[0].Renderer->Colour(), AccentOf(View.Catalog.get(), StoneType::Defense));
    Sync();
    ASSERT_EQ(Marks.Count(), 1) << "the ghost";
    EXPECT_EQ(Marks.SpriteShowing(0)->Name(), "physical");
    EXPECT_EQ(Marks.DigitShowing(0), "");
    // Synchronised once a frame, as the director does.
    for (int frame = 0; frame < 36; ++frame) {
        Step();
        Sync();
    }
    EXPECT_EQ(Marks.Count(), 1);
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        Sync();
    }
    EXPECT_EQ(Marks.Count(), 0) << "gone after 0.62 s";

    // Nothing standing there: white shards, twice as many and faster when it detonated.
    const int before = Marks.LiveShards();
    // Shards from the first release may still be alive, so the new ones are counted as a
    // difference and read from the back of the list.
    Marks.Release({2, 2}, true);
    ASSERT_EQ(Marks.LiveShards() - before, 20);
    const Shards::Shard& shard = Pieces.InFlight().back();
    EXPECT_EQ(shard.Renderer->Colour(), Engine::Colour::White());
    EXPECT_LE(shard.Velocity.XY().Length(), 4.68f * 1.4f + 1e-4f);
    EXPECT_GE(shard.Life, 0.35f * 1.4f - 1e-5f);
}

TEST_F(ThreatMarksTest, ClearForgetsEverythingPendingIncluded) {
    Afflict({0, 0}, AfflictionKind::Threat, 1, 1000);
    Afflict({1, 1}, AfflictionKind::Infection, 1, 1000);
    Marks.Expect({0, 0});
    Sync();
    // The cell is not cleansed here, so the infection is still in the data and draws again after
    // the clear.
    Marks.Release({1, 1}, false);
    Marks.Clear();
    EXPECT_EQ(Marks.Count(), 0);
    EXPECT_EQ(Marks.Pending(), 0);
    Sync();
    // Both afflictions are still on the board; a pending entry that survived Clear would hide one
    // of them.
    EXPECT_EQ(Marks.Count(), 2) << "the once-pending threat now draws; no ghost is left";
}

}  // namespace
}  // namespace Ombrel::Game
