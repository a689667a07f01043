/*
 * Steps a ThreatCharge in a small world and checks how many sparks it emits and how they fly. The
 * fixture puts the component on an object off the origin, and Feed alternates one Charge call with
 * one frame, because a stream is paid with the delta of the frame before the call. Counting tests
 * read Born and Live; flight tests set the rate so that a single call yields a known number of
 * sparks, then compare their From, To, Side and Life with the renderer partway.
 */
#include "game/board/threat_charge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Engine::Vector3;

const Engine::Colour Ember{1, 0.5f, 0.25f, 1};

// The component sits away from the world origin so every check also proves the stone's world
// position is brought into its local space.
class ThreatChargeTest : public Testing::BoardWorldTest {
  protected:
    // The sprite has to be set before any stream is fed, since without it nothing is emitted, and
    // the step gives the first Charge a delta to work with.
    ThreatChargeTest() {
        Marks.GetTransform().SetLocalPosition(Offset);
        Sparks.Sprite = Testing::UnitSprite();
        Step();  // streams are fed with the last frame's delta
    }

    // Feeds one ring clock's stream and steps a frame, the way the threat marks do.
    void Feed(int frames, float progress, int key = 1, double frame = Frame) {
        for (int i = 0; i < frames; ++i) {
            Sparks.Charge(key, Stone, 0.5f, 2, progress, Ember);
            StepBy(frame);
        }
    }

    const Vector3 Offset{3, -1, 0};
    const Vector3 Stone{4, 1, 0};  // (1, 2) in the component's space
    Engine::GameObject& Marks = World.CreateObject("Threat Marks");
    ThreatCharge& Sparks = Marks.AddComponent<ThreatCharge>();
};

TEST_F(ThreatChargeTest, AFreshClockSparksTwiceASecondRisingToNineAsItFills) {
    Feed(29, 0);
    EXPECT_EQ(Sparks.Born(), 0);
    Feed(2, 0);
    EXPECT_EQ(Sparks.Born(), 1);  // about half a second in

    struct Case {
        float progress;
        int perTwoSeconds;
    };
    // A straight rise from 2 to 9 a second would give 11 at half progress; 7 means most of the
    // rise comes late. Progress above 1 counts as 1.
    for (Case c : {Case{.progress = 0, .perTwoSeconds = 4}, Case{.progress = 0.5f, .perTwoSeconds = 7},
                   Case{.progress = 1, .perTwoSeconds = 18}, Case{.progress = 1.5f, .perTwoSeconds = 18}}) {
        SCOPED_TRACE(c.progress);
        for (double frame : {1.0 / 30, 1.0 / 144}) {
            // Drops the fraction owed by the case before, so each count starts from nothing; Born
            // itself keeps running, hence the difference.
            Sparks.Forget(1);
            const int before = Sparks.Born();
            Feed(static_cast<int>(std::lround(2 / frame)), c.progress, 1, frame);
            // The owed fraction carries across frames, so the frame rate does not change the count.
            EXPECT_NEAR(Sparks.Born() - before, c.perTwoSeconds, 1) << frame;
        }
    }
}

TEST_F(ThreatChargeTest, StreamsKeepTheirOwnFractionUntilForgotten) {
    Feed(20, 0, 1);  // key 1 owes two thirds of a spark
    Feed(20, 0, 2);
    EXPECT_EQ(Sparks.Born(), 0);
    Feed(10, 0, 1);  // picks up where it left off
    EXPECT_EQ(Sparks.Born(), 1);
    // Without this the old two thirds and the new two thirds would make 1.33, and a second spark
    // would be born.
    Sparks.Forget(2);
    Feed(20, 0, 2);
    EXPECT_EQ(Sparks.Born(), 1);
}

TEST_F(ThreatChargeTest, WithoutArtNothingIsEmittedOrOwed) {
    Sparks.Sprite = nullptr;
    Feed(120, 1);
    Sparks.Pull(2, Stone, 1, Ember);
    EXPECT_EQ(Sparks.Born(), 0);
    EXPECT_EQ(Marks.Find("Threat Charge"), nullptr);
    Sparks.Sprite = Testing::UnitSprite();
    // The 120 frames without a sprite would have owed 18 sparks at nine a second; one frame at the
    // starting rate owes only 1/30, so a birth here would betray a backlog.
    Feed(1, 0);
    EXPECT_EQ(Sparks.Born(), 0);
}

TEST_F(ThreatChargeTest, SparksBeyondTheLiveLimitAreDroppedNotQueued) {
    // 600 a second is 10 sparks a call, 40 a frame over four keys, so the limit is hit in the
    // second frame. The shortest flight, 0.5 * 0.85 = 0.425 s, outlasts the 20 frames (0.33 s), so
    // no landing frees a place.
    Sparks.RateAtStart = Sparks.RateAtEnd = 600;
    Sparks.Flight = 0.5f;
    for (int frame = 0; frame < 20; ++frame) {
        for (int key = 0; key < 4; ++key) Sparks.Charge(key, Stone, 0.5f, 1, 0, Ember);
        Step();
        EXPECT_LE(Sparks.Live(), 48);
    }
    EXPECT_EQ(Sparks.Live(), 48);
    EXPECT_EQ(Sparks.Born(), 48);
    Step(40);  // every spark lands
    EXPECT_EQ(Sparks.Live(), 0);
    Sparks.RateAtStart = Sparks.RateAtEnd = 60;
    Feed(1, 0);  // one frame's worth, not the backlog
    EXPECT_EQ(Sparks.Born(), 49);
    // Landed sparks hand their renderers back instead of growing the pool.
    EXPECT_EQ(Marks.Find("Threat Charge")->Children().size(), 48u);
}

TEST_F(ThreatChargeTest, AChargingSparkFliesFromTheStoneToJustBehindTheClocksEdge) {
    const Vector3 local{1, 2, 0};
    for (float progress : {0.0f, 0.25f, 0.6f}) {
        SCOPED_TRACE(progress);
        Sparks.RateAtStart = Sparks.RateAtEnd = 60 * 20;
        Sparks.Charge(1, Stone, 0.5f, 2, progress, Ember);
        for (const ThreatCharge::Spark& spark : Sparks.Sparks()) {
            EXPECT_FALSE(spark.Pulled);
            const Vector3 from = spark.From - local, to = spark.To - local;
            const float start = std::hypot(from.x, from.y);
            EXPECT_GE(start, 0.16f * 2 * 0.3f - 1e-4f);
            EXPECT_LE(start, 0.16f * 2 + 1e-4f);
            EXPECT_NEAR(std::hypot(to.x, to.y), 0.5f, 1e-4f);
            // Clockwise from the top: x = sin θ, y = cos θ.
            float behind = progress - std::atan2(to.x, to.y) / Engine::Tau;
            // Takes off whole turns: at progress 0.6 a target at 0.59 comes out of atan2 as -0.41,
            // and 1.01 turns becomes 0.01 behind.
            behind -= std::round(behind);
            EXPECT_GE(behind, -0.01f - 1e-4f);
            EXPECT_LE(behind, 0.04f + 1e-4f);
            EXPECT_GE(spark.Life, 0.45f * 0.85f - 1e-5f);
            EXPECT_LE(spark.Life, 0.45f * 1.15f + 1e-5f);
        }
        // 40 frames outlast the longest flight, so the next progress is checked against its own
        // sparks only.
        Step(40);
    }

    Sparks.RateAtStart = Sparks.RateAtEnd = 60;
    Sparks.Charge(1, Stone, 0.5f, 2, 0.25f, Ember);
    ASSERT_EQ(Sparks.Live(), 1);
    const ThreatCharge::Spark spark = Sparks.Sparks()[0];
    Engine::SpriteRenderer& renderer = *spark.Renderer;
    EXPECT_EQ(renderer.SortingOrder(), 24);
    StepBy(spark.Life / 2);  // mid-flight: full bow, full size, the colour kept
    // Half the life gives 0.5 squared = 0.25 of the way, plus the whole sideways bow; the alpha
    // below is 1 - 0.25.
    Testing::ExpectNear(renderer.GetTransform().LocalPosition(),
                        spark.From + (spark.To - spark.From) * 0.25f + spark.Side);
    EXPECT_NEAR(renderer.GetTransform().LocalScale().x, spark.Size * 2, 1e-4f);
    EXPECT_FLOAT_EQ(renderer.Colour().r, Ember.r);
    EXPECT_NEAR(renderer.Colour().a, 0.75f, 1e-4f);
    StepBy(spark.Life / 2);
    EXPECT_FALSE(renderer.Enabled());
    EXPECT_EQ(Sparks.Live(), 0);
}

TEST_F(ThreatChargeTest, APulledSparkIsDrawnIntoTheVoidShrinkingAsItGoes) {
    const Vector3 local{1, 2, 0};
    Sparks.PullRate = 60;
    Sparks.Pull(5, Stone, 2, Ember);
    ASSERT_EQ(Sparks.Live(), 1);
    const ThreatCharge::Spark spark = Sparks.Sparks()[0];
    EXPECT_TRUE(spark.Pulled);
    Testing::ExpectNear(spark.To, local);
    const Vector3 from = spark.From - local;
    const float start = std::hypot(from.x, from.y);
    EXPECT_GE(start, 0.62f * 2 * 0.8f - 1e-4f);
    EXPECT_LE(start, 0.62f * 2 * 1.15f + 1e-4f);
    EXPECT_NEAR(std::hypot(spark.Side.x, spark.Side.y), 2 * 0.08f * 2, 1e-4f);
    EXPECT_NEAR(from.x * spark.Side.x + from.y * spark.Side.y, 0, 1e-4f);  // bowed sideways
    EXPECT_GE(spark.Life, 0.7f * 0.8f - 1e-5f);
    EXPECT_LE(spark.Life, 0.7f * 1.2f + 1e-5f);

    StepBy(spark.Life / 2);
    const Engine::SpriteRenderer& renderer = *spark.Renderer;
    // A pulled spark eases with the cube: 0.5 cubed = 0.125 of the way at half its life, and the
    // size loses the same share.
    Testing::ExpectNear(renderer.GetTransform().LocalPosition(),
                        spark.From + (spark.To - spark.From) * 0.125f + spark.Side);
    EXPECT_NEAR(renderer.GetTransform().LocalScale().x, spark.Size * 2 * 0.875f, 1e-4f);
    EXPECT_NEAR(renderer.Colour().a, 1 - 0.125f * 0.125f, 1e-4f);
}

TEST_F(ThreatChargeTest, PausedTimeHoldsTheStreamsAndTheSparks) {
    Sparks.PullRate = 60;
    Sparks.Pull(5, Stone, 1, Ember);
    ASSERT_EQ(Sparks.Live(), 1);
    World.GetTime().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) {
        // Stepping first makes the last delta zero; a Pull before it would still be paid for the
        // running frame and bear a second spark.
        Step();
        Sparks.Pull(5, Stone, 1, Ember);
    }
    EXPECT_EQ(Sparks.Born(), 1);
    EXPECT_EQ(Sparks.Live(), 1);
    EXPECT_EQ(Sparks.Sparks()[0].Age, 0);
}

}  // namespace
}  // namespace Ombrel::Game
