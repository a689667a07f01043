/*
 * Checks the HUD's attack orb: landed stones raise its charge and choose its face and colour,
 * sparks gather while it is charged, and a shot carries the face into the target and empties the
 * orb. Tests feed it through Receive or set Charge directly, step the world and read its public
 * state. Fire is a routine: its first step runs inside StartRoutine and the rest one per frame,
 * which the frame counts rely on. The fixed step and the seeded random source make every run the
 * same. The last test charges the orb through energy motes instead.
 */
#include "game/hud/attack_orb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_mapping.h"
#include "engine/ui/rect_transform.h"
#include "game/board/camera_shake.h"
#include "game/hud/energy_motes.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::StoneType;
using Engine::Vector2;
// A power of two, so ages add up exactly and flight frames can be counted.
constexpr float Step = 1.0f / 64;
// The expected tints: one for each kind held alone, and Mixture for several kinds or none.
const Engine::Colour Mixture{1, 0.78f, 0.45f, 1};
const Engine::Colour Mana{0.72f, 0.55f, 1, 1};
const Engine::Colour Resonance{1, 0.84f, 0.42f, 1};
const Engine::Colour Physical{1, 0.45f, 0.3f, 1};

// Compares red, green and blue and leaves alpha out, since fading changes it.
void ExpectColour(Engine::Colour got, Engine::Colour want, const std::string& why) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << why;
    EXPECT_NEAR(got.g, want.g, 1e-5) << why;
    EXPECT_NEAR(got.b, want.b, 1e-5) << why;
}

// The orb on a bare HUD rectangle (no canvas, so the orb's own rectangle is its stage), its face
// up and to the left of centre and the boss's rectangle high on the right.
class AttackOrbTest : public ::testing::Test {
  protected:
    AttackOrbTest() {
        world.GetTime().SetCaptureStep(Step);
        world.GetRandom().Seed(7);
        // Open until the constructor ends, so the orb has its face, target and sprites before it
        // wakes. The first test relies on this when it finds the standby face without a frame
        // stepped.
        Engine::World::BuildScope scope(world);
        Hud = &world.CreateObject("Hud");
        Hud->AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
        Engine::GameObject& object = Hud->CreateChild("Orb");
        object.AddComponent<Engine::RectTransform>().SetSizeDelta({300, 300});
        Engine::GameObject& face = object.CreateChild("Face");
        auto& faceRect = face.AddComponent<Engine::RectTransform>();
        faceRect.SetSizeDelta({100, 100});
        // Off the orb's centre, so code that used the orb's middle in place of the face's would
        // miss by 40 and 20 units.
        faceRect.SetAnchoredPosition({-40, 20});
        Face = &face.AddComponent<Engine::UiImage>();
        auto& target = Hud->CreateChild("Boss").AddComponent<Engine::RectTransform>();
        target.SetSizeDelta({200, 200});
        target.SetAnchoredPosition({300, 700});
        Target = &target;
        Shake = &world.CreateObject("Camera").AddComponent<CameraShake>();
        Orb = &object.AddComponent<AttackOrb>();
        Orb->Face = Face;
        Orb->Target = Target;
        Orb->Shake = Shake;
        Orb->Standby = Testing::UnitSprite("standby");
        Orb->Physical = Testing::UnitSprite("physical");
        Orb->PhysicalMana = Testing::UnitSprite("mana");
        Orb->PhysicalResonance = Testing::UnitSprite("resonance");
        Orb->PhysicalManaResonance = Testing::UnitSprite("both");
        Orb->SparkSprite = Testing::UnitSprite("spark");
        Orb->FlashSprite = Testing::UnitSprite("flash");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Step);
    }
    void Receive(std::initializer_list<StoneType> types) {
        for (StoneType type : types) Orb->Receive(type);
    }
    Vector2 FaceAt() const {
        const Engine::Vector3 p = Face->GetTransform().Position();
        return {p.x, p.y};
    }
    // Inward sparks made in the last frame.
    int Born() const {
        // Inward sparks are the ones with zero velocity; burst sparks carry one. A new spark is
        // aged in the frame that makes it, so its age is exactly one step. The exact comparison
        // works because 1/64 has no rounding error in a float.
        return static_cast<int>(std::ranges::count_if(
            Orb->Sparks(), [](const auto& s) { return s.Velocity.SqrLength() == 0 && s.Age == Step; }));
    }
    float FaceScale() const { return Face->GetTransform().LocalScale().x; }
    Engine::World world;
    // The pointers below are not owned; the objects belong to the world and go with it, or earlier
    // if a test destroys them.
    Engine::GameObject* Hud = nullptr;
    AttackOrb* Orb = nullptr;
    Engine::UiImage* Face = nullptr;
    Engine::RectTransform* Target = nullptr;
    CameraShake* Shake = nullptr;
};

// Attack and Vitality both count as physical. The face depends on whether arcane, rune or both are
// held, with or without a physical stone, while the colour is a pure one only if a single kind is
// held. So arcane alone and arcane with attack share the mana face but differ in colour.
TEST_F(AttackOrbTest, LandedEnergyRaisesTheChargeAndPicksTheFaceAndColourByKind) {
    EXPECT_EQ(Face->Sprite, Orb->Standby) << "drawn when it wakes";
    struct Case {
        std::string Name;
        std::vector<StoneType> Got;
        const char* Face;
        Engine::Colour Colour;
    } cases[] = {
        {.Name = "nothing", .Got = {}, .Face = "standby", .Colour = Mixture},
        {.Name = "arcane then attack",
         .Got = {StoneType::Arcane, StoneType::Attack},
         .Face = "mana",
         .Colour = Mixture},
        {.Name = "arcane only",
         .Got = {StoneType::Arcane, StoneType::Arcane},
         .Face = "mana",
         .Colour = Mana},
        {.Name = "rune only", .Got = {StoneType::Rune}, .Face = "resonance", .Colour = Resonance},
        {.Name = "physical only",
         .Got = {StoneType::Attack, StoneType::Vitality},
         .Face = "physical",
         .Colour = Physical},
        {.Name = "rune and arcane",
         .Got = {StoneType::Rune, StoneType::Arcane},
         .Face = "both",
         .Colour = Mixture},
        {.Name = "all three",
         .Got = {StoneType::Rune, StoneType::Attack, StoneType::Arcane},
         .Face = "both",
         .Colour = Mixture},
    };
    for (const Case& c : cases) {
        // Clears the kinds as well as the charge; otherwise each case would add to the mix of the
        // one before.
        Orb->Spend();
        for (StoneType type : c.Got) Orb->Receive(type);
        EXPECT_EQ(Orb->Charge, static_cast<int>(c.Got.size())) << c.Name;
        ASSERT_TRUE(Face->Sprite) << c.Name;
        EXPECT_EQ(Face->Sprite->Name(), c.Face) << c.Name;
        ExpectColour(Orb->HeldColour(), c.Colour, c.Name);
    }
    Orb->Spend();
    EXPECT_EQ(Orb->Charge, 0);
    EXPECT_EQ(Face->Sprite, Orb->Standby);
}

TEST_F(AttackOrbTest, EnergyIsTheChargeAgainstAFullOrbAndAFullMarkBelowTwoCountsAsOne) {
    // Energy is the charge divided by the full mark, held between 0 and 1: 6 of 12 gives 0.5, and
    // 20 of 12 gives 1. A mark of 0 or -5 counts as 1, which avoids dividing by zero or a negative
    // result.
    struct Case {
        int Full, Charge;
        float Energy;
    } cases[] = {{.Full = 12, .Charge = 0, .Energy = 0},  {.Full = 12, .Charge = 6, .Energy = 0.5f},
                 {.Full = 12, .Charge = 12, .Energy = 1}, {.Full = 12, .Charge = 20, .Energy = 1},
                 {.Full = 1, .Charge = 1, .Energy = 1},   {.Full = 0, .Charge = 1, .Energy = 1},
                 {.Full = -5, .Charge = 0, .Energy = 0},  {.Full = 2, .Charge = 1, .Energy = 0.5f}};
    for (const Case& c : cases) {
        Orb->ChargeForFull = c.Full;
        Orb->Charge = c.Charge;
        EXPECT_FLOAT_EQ(Orb->Energy(), c.Energy) << c.Full << " " << c.Charge;
    }
}

TEST_F(AttackOrbTest, SparksGatherInwardInTheHeldColourOnlyWhileCharged) {
    Frames(64);
    EXPECT_EQ(Orb->LiveSparks(), 0) << "no sparks while empty";
    Receive({StoneType::Rune});
    Frames(64);
    ASSERT_GT(Orb->LiveSparks(), 0);
    // Spark positions are in the orb's own rectangle, so the face's centre is converted to that
    // space before comparing.
    const Vector2 centre =
        Engine::WorldPositionInRectangle(Face->GetTransform(), Engine::RectTransformOf(Orb->Owner()));
    for (const auto& spark : Orb->Sparks()) {
        ExpectColour(spark.Tint, Resonance, "rune only");
        EXPECT_NEAR(spark.To.x, centre.x, 1e-3);
        EXPECT_NEAR(spark.To.y, centre.y, 1e-3);
        // Divided by the face's width of 100, so the bounds mean 90 to 170 units from its centre.
        const float r = std::sqrt((spark.From - centre).SqrLength()) / 100;
        EXPECT_GE(r, 0.9f - 1e-4f);
        EXPECT_LE(r, 1.7f + 1e-4f);
        EXPECT_GT(spark.Life, spark.Age);
    }

    // A fuller orb draws sparks faster: two seconds at one in twelve, then full.
    const float rates[] = {3 + 37.0f / 12, 40};
    // The rate is 3 + 37 * energy sparks per second. One charge of 12 gives about 6.08, or 12
    // sparks in two seconds; a full orb gives 40, or 80 sparks.
    for (int full = 0; full < 2; ++full) {
        Orb->Spend();
        // Receive adds one more, making the charge 1 or 13. The second is past the full mark and
        // counts as full, and the landing also gives the orb a kind to take its colour from.
        Orb->Charge = full ? 12 : 0;
        Orb->Receive(StoneType::Attack);
        int born = 0;
        for (int i = 0; i < 128; ++i) {
            world.Step(Step);
            born += Born();
        }
        // The tolerance allows for one spark more or less, as a part of a spark can be pending
        // when the count starts or ends.
        EXPECT_NEAR(born, 2 * rates[full], 1.01) << full;
    }

    Orb->SparkSprite = nullptr;
    Frames(64);
    EXPECT_EQ(Orb->LiveSparks(), 0) << "without a spark picture none is made and the old ones die out";
}

TEST_F(AttackOrbTest, AFullOrbBeatsFastBetweenItsSwellAndTheBeatsPeak) {
    // One short of full, so the stone that lands next both fills the orb and sets off the landing
    // bump.
    Orb->Charge = 11;
    Orb->Receive(StoneType::Attack);
    Frames(1);
    EXPECT_GT(FaceScale(), 1.24f + 0.5f * Orb->Impact) << "the landing bump shows at first";
    Frames(32);  // the bump has died away
    float low = 10, high = 0;
    int crossings = 0;
    // Halfway between the swell of 1.24 and the peak of 1.30. Each beat crosses it twice, once up
    // and once down.
    bool above = FaceScale() > 1.27f;
    for (int i = 0; i < 128; ++i) {  // two seconds
        world.Step(Step);
        low = std::min(low, FaceScale());
        high = std::max(high, FaceScale());
        if ((FaceScale() > 1.27f) != above) ++crossings, above = !above;
    }
    // The range is checked from both sides: the scale must stay within 1.24 to 1.30 and also come
    // close to each end, so an orb that stood still would fail.
    EXPECT_GE(low, 1.24f - 1e-4f);
    EXPECT_LT(low, 1.242f);
    EXPECT_LE(high, 1.30f + 1e-4f);
    EXPECT_GT(high, 1.298f);
    // Two seconds of a 0.34 s beat cross its middle about twelve times.
    EXPECT_NEAR(crossings, 2 * 2 / 0.34, 1.5);
}

TEST_F(AttackOrbTest, AShotThatCannotFlyEndsAtOnceAndKeepsTheCharge) {
    // Each row takes away one thing a shot needs and keeps the other two.
    struct Case {
        std::string Name;
        bool Face, Target;
        int Charge;
    } cases[] = {{.Name = "no charge", .Face = true, .Target = true, .Charge = 0},
                 {.Name = "no face", .Face = false, .Target = true, .Charge = 3},
                 {.Name = "no target", .Face = true, .Target = false, .Charge = 3}};
    Frames(2);
    for (const Case& c : cases) {
        Orb->Face = c.Face ? Face : nullptr;
        Orb->Target = c.Target ? Target : nullptr;
        Orb->Charge = c.Charge;
        const Vector2 rest = FaceAt();
        const Engine::RoutineHandle shot = Orb->StartRoutine(Orb->Fire());
        // The routine finds it cannot fly in its first step, which runs inside StartRoutine, so it
        // has already ended here.
        EXPECT_FALSE(shot.Running()) << c.Name;
        EXPECT_FALSE(Orb->Firing) << c.Name;
        // Longer than a whole flight of 27 steps, so a shot that had started after all would have
        // moved the face or spent the charge by now.
        Frames(40);
        EXPECT_EQ(Orb->Charge, c.Charge) << c.Name;
        EXPECT_EQ(FaceAt().x, rest.x) << c.Name;
        EXPECT_EQ(FaceAt().y, rest.y) << c.Name;
        EXPECT_EQ(Orb->Flash(), nullptr) << c.Name;
        EXPECT_EQ(Shake->Strength(), 0) << c.Name;
    }
}

TEST_F(AttackOrbTest, AShotFliesABowedCurveIntoTheTargetThenBurstsAndComesBackEmpty) {
    Receive({StoneType::Attack, StoneType::Vitality});
    // Gives the landing bump time to die away before the positions are taken.
    Frames(40);
    // The resting place is kept in the face's own layout, to check the return, while the flight is
    // measured in world positions.
    const Vector2 rest = Face->GetRectTransform().AnchoredPosition();
    const Vector2 from = FaceAt();
    const Engine::Vector3 to3 = Target->GetTransform().Position();
    const Vector2 to{to3.x, to3.y};

    const Engine::RoutineHandle shot = Orb->StartRoutine(Orb->Fire());
    EXPECT_TRUE(Orb->Firing);
    // Each flight frame adds one step: 27 steps first reach 0.42 s; the first ran at the start.
    float side = 0;
    // The loop adds 26 steps to the one already run. 26/64 is 0.406 s, still short of 0.42; 27/64
    // is 0.422, so the face arrives in the loop's last frame while the orb is still firing.
    for (int frame = 1; frame < 27; ++frame) {
        world.Step(Step);
        ASSERT_TRUE(Orb->Firing) << frame;
        EXPECT_EQ(Born(), 0) << "no inward sparks while it flies";
        const Vector2 d = to - from, p = FaceAt() - from;
        // The cross product of the straight path and the face's offset, positive while the face is
        // left of the line. Dividing it by the path's length, as below, gives the distance from
        // the line.
        side = std::max(side, d.x * p.y - d.y * p.x);
        // Raises the charge to 3 in mid-flight and adds a second kind, so the burst must come out
        // in the mixture colour and not the physical one.
        if (frame == 10) Orb->Receive(StoneType::Arcane);  // late motes still land
    }
    EXPECT_GT(side / std::sqrt((to - from).SqrLength()), 20) << "bowed to the left of the straight line";
    EXPECT_NEAR(FaceAt().x, to.x, 1e-2);
    EXPECT_NEAR(FaceAt().y, to.y, 1e-2);
    EXPECT_NEAR(FaceScale(), 0.45f, 1e-4);
    EXPECT_EQ(Orb->Charge, 3);
    EXPECT_EQ(Orb->Flash(), nullptr) << "no burst before the frame after the flight";

    const int before = Orb->LiveSparks();
    world.Step(Step);
    EXPECT_FALSE(shot.Running());
    EXPECT_FALSE(Orb->Firing);
    EXPECT_EQ(Orb->LiveSparks() - before, 70);
    const Vector2 impact =
        Engine::WorldPositionInRectangle(Target->GetTransform(), Engine::RectTransformOf(Orb->Owner()));
    for (const auto& spark : Orb->Sparks()) {
        // Sparks still gathering from before the shot have no velocity and are not part of the
        // burst.
        if (spark.Velocity.SqrLength() == 0) continue;
        ExpectColour(spark.Tint, Mixture, "the kinds held before the impact cleared them");
        EXPECT_NEAR(spark.From.x, impact.x, 1e-2);
        EXPECT_NEAR(spark.From.y, impact.y, 1e-2);
        // Speeds spread from 0.5 to 1.4 times 1500, that is from 750 to 2100 units per second.
        const float speed = std::sqrt(spark.Velocity.SqrLength());
        EXPECT_GE(speed, 0.5f * 1500 - 1e-2f);
        EXPECT_LE(speed, 1.4f * 1500 + 1e-2f);
    }
    ASSERT_NE(Orb->Flash(), nullptr);
    EXPECT_TRUE(Orb->Flash()->Enabled());
    EXPECT_EQ(Orb->Flash()->Owner().SiblingIndex(), static_cast<int>(Orb->Owner().Children().size()) - 1);
    EXPECT_GT(Shake->Strength(), 0.9f);
    EXPECT_EQ(Orb->Charge, 0);
    EXPECT_EQ(Face->Sprite, Orb->Standby);
    // Compared exactly: the face is put back to its stored place at the impact, not moved back
    // over time.
    EXPECT_EQ(Face->GetRectTransform().AnchoredPosition().x, rest.x);
    EXPECT_EQ(Face->GetRectTransform().AnchoredPosition().y, rest.y);
    EXPECT_EQ(FaceScale(), 1);

    // The flash blends toward the neutral glow, as the shot cleared the kinds, and is gone by its life.
    Frames(10);
    const float a = 10 * Step / 0.32f;
    // Ten steps are 0.156 s of a 0.32 s life, so a is about 0.49: green has gone from 1 to about
    // 0.89 and alpha to about 0.51.
    EXPECT_NEAR(Orb->Flash()->Colour.g, 1 - 0.22f * a, 1e-4);
    EXPECT_NEAR(Orb->Flash()->Colour.a, 1 - a, 1e-4);
    // 21 steps in all make 0.328 s, just past the flash's life.
    Frames(11);
    EXPECT_FALSE(Orb->Flash()->Enabled());
    // Burst sparks slow to rest and are all gone within their longest life, their images switched off.
    Frames(32);
    EXPECT_EQ(Orb->LiveSparks(), 0);
    for (const Engine::GameObject* child : Orb->Owner().Children()) {
        // Finished sparks leave their image objects under the orb, so the check is that these are
        // switched off, not that they are gone.
        if (child->Name() == "Spark") {
            EXPECT_FALSE(child->GetComponent<Engine::UiImage>()->Enabled());
        }
    }
}

TEST_F(AttackOrbTest, WithoutSparkOrFlashPicturesTheShotStillLandsAndEmpties) {
    Orb->SparkSprite = nullptr;
    Orb->FlashSprite = nullptr;
    Orb->Shake = nullptr;
    Orb->FlightSeconds = 0;  // counts as 0.05 s: four steps
    Receive({StoneType::Rune});
    Frames(1);
    const Engine::RoutineHandle shot = Orb->StartRoutine(Orb->Fire());
    // 0.05 s is 3.2 steps, so the fourth step completes the flight: one ran at the start and three
    // run here. The impact waits for the frame after, which is why the orb is still firing.
    Frames(3);
    EXPECT_TRUE(Orb->Firing);
    Frames(1);
    EXPECT_FALSE(shot.Running());
    EXPECT_EQ(Orb->LiveSparks(), 0);
    EXPECT_EQ(Orb->Flash(), nullptr);
    EXPECT_EQ(Orb->Charge, 0);
    EXPECT_EQ(Face->Sprite, Orb->Standby);
}

TEST_F(AttackOrbTest, ACameraShakeDestroyedBeforeTheShotIsLetGo) {
    world.Destroy(Shake->Owner());
    Frames(1);
    // Fire can therefore test the handle before shaking, where a plain pointer would still point
    // at the destroyed object.
    EXPECT_FALSE(Orb->Shake) << "the handle empties with its target";
    Receive({StoneType::Attack});
    const Engine::RoutineHandle shot = Orb->StartRoutine(Orb->Fire());
    Frames(60);
    EXPECT_FALSE(shot.Running());
    EXPECT_EQ(Orb->Charge, 0);
}

TEST_F(AttackOrbTest, AZeroFlightStillReachesTheTargetBeforeTheImpact) {
    Orb->FlightSeconds = 0;
    Receive({StoneType::Attack});
    Frames(1);
    Orb->StartRoutine(Orb->Fire());
    Frames(3);
    const Engine::Vector3 to = Target->GetTransform().Position();
    // The fourth step reaches 0.0625 s, beyond the 0.05 s flight. The face must stop at the target
    // and not overshoot by the extra time.
    EXPECT_NEAR(FaceAt().x, to.x, 1e-2);
    EXPECT_NEAR(FaceAt().y, to.y, 1e-2);
    Frames(1);
    const Vector2 impact =
        Engine::WorldPositionInRectangle(Target->GetTransform(), Engine::RectTransformOf(Orb->Owner()));
    // The flash is placed in the orb's own rectangle, hence the converted impact point rather than
    // the world position used for the face.
    EXPECT_NEAR(Orb->Flash()->GetRectTransform().AnchoredPosition().x, impact.x, 1e-2);
    EXPECT_NEAR(Orb->Flash()->GetRectTransform().AnchoredPosition().y, impact.y, 1e-2);
}

TEST_F(AttackOrbTest, MotesSentToTheOrbHomeOnItsFaceAndChargeIt) {
    auto& motes = Hud->AddComponent<EnergyMotes>();
    motes.MoteSprite = Testing::UnitSprite("dot");
    motes.ToOrb({}, nullptr, StoneType::Arcane, Mana, 2);
    EXPECT_EQ(motes.InFlight(), 0) << "no orb, no motes";

    motes.ToOrb({}, Orb, StoneType::Arcane, Mana, 2);
    ASSERT_EQ(motes.InFlight(), 2);
    // The motes follow the face's rectangle itself, not a point taken at launch, so they still
    // home in if the face moves.
    EXPECT_EQ(motes.Live()[0].Follow.Get(), &Face->GetRectTransform());
    // Ends when the last mote lands. The limit of 400 frames, 6.25 s, stops the loop if one never
    // does, and the charge check then fails.
    for (int i = 0; i < 400 && motes.InFlight() > 0; ++i) world.Step(Step);
    EXPECT_EQ(Orb->Charge, 2);
    EXPECT_EQ(Face->Sprite, Orb->PhysicalMana);

    Orb->Face = nullptr;
    motes.ToOrb({}, Orb, StoneType::Rune, Resonance, 1);
    // The earlier motes have all landed, so the single one in flight is the new one and index 0
    // below refers to it.
    ASSERT_EQ(motes.InFlight(), 1);
    EXPECT_EQ(motes.Live()[0].Follow.Get(), &Engine::RectTransformOf(Orb->Owner()))
        << "without a face: the orb itself";
}

}  // namespace
}  // namespace Ombrel::Game
