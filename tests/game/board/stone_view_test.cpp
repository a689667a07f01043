/*
 * Checks the visual state of one stone: its face and glow sprites, the aura and ring of a charged
 * stone, its tint, its scale and the washed-out hollow look. Setters record the wanted state, and
 * some of it, such as the glow's breathing and the pivot's easing, reaches the renderers on a
 * world step, which is why many tests step before they look. Art is shared between views through
 * one object that also carries the face material. The last test draws real pixels to check the
 * shader's result.
 */
#include "game/board/stone_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/shader.h"
#include "engine/runtime/shared.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::StoneType;
using Mood = StoneView::Mood;
using Testing::UnitSprite;

std::shared_ptr<Engine::Shader> FaceShader() {
    return Engine::Shader::Load("Stone Face Test",
                                std::string(OMBREL_ASSET_DIR) + "/shaders/stone_face.glsl");
}

// Only tier 0 gets a face and no highlight is set, so higher tiers resolve to that face and the
// glow has to borrow it.
StoneCatalog OneTypeCatalog(StoneType type, Engine::Colour accent,
                            Engine::Shared<Engine::Sprite> face = UnitSprite("face")) {
    StoneClassArt art;
    art.Type = type;
    art.Accent = accent;
    art.Tiers[0].Normal = std::move(face);
    StoneCatalog catalog;
    catalog.SetClasses({art});
    return catalog;
}

std::shared_ptr<StoneViewArt> ChargeArt() {
    auto art = std::make_shared<StoneViewArt>();
    art->Aura = UnitSprite("aura");
    art->Ring = UnitSprite("ring");
    return art;
}

// Each call makes a separate art object, which stands for a separate board when material sharing
// is tested.
std::shared_ptr<StoneViewArt> FaceArt() {
    auto art = std::make_shared<StoneViewArt>();
    art->FaceShader = FaceShader();
    return art;
}

class StoneViewTest : public Testing::BoardWorldTest {
  protected:
    Engine::GameObject& Root = World.CreateObject("Stones");
    StoneView& View = StoneView::Create(Root, 0);
};

TEST_F(StoneViewTest, CreateBuildsTheTreeAtTheGivenOrder) {
    StoneView& lifted = StoneView::Create(Root, 40);
    EXPECT_EQ(lifted.Owner().Name(), "Stone");
    EXPECT_EQ(lifted.Owner().Parent(), &Root);
    EXPECT_EQ(lifted.Pivot().Name(), "Pivot");
    EXPECT_EQ(lifted.Base().Owner().Name(), "Base");
    EXPECT_EQ(lifted.Base().SortingOrder(), 40);
    EXPECT_EQ(lifted.Glow().Owner().Name(), "Glow");
    EXPECT_EQ(lifted.Glow().SortingOrder(), 41);
    // The aura and ring do not exist until a charge is set with art that supplies their sprites.
    EXPECT_EQ(lifted.Aura(), nullptr);
    EXPECT_EQ(lifted.Ring(), nullptr);

    lifted.SetSortingOrder(20);
    EXPECT_EQ(lifted.Base().SortingOrder(), 20);
    EXPECT_EQ(lifted.Glow().SortingOrder(), 21);
}

TEST_F(StoneViewTest, SetStoneTakesTheCatalogArtAndTheGlowFallsBackToTheFace) {
    const StoneCatalog catalog = OneTypeCatalog(StoneType::Arcane, {0.5f, 0.2f, 0.9f, 1});
    View.SetStone(&catalog, StoneType::Arcane, 2);
    EXPECT_EQ(View.Type(), StoneType::Arcane);
    EXPECT_EQ(View.Tier(), 2);
    ASSERT_NE(View.Base().Sprite(), nullptr);
    EXPECT_EQ(View.Base().Sprite()->Name(), "face");
    EXPECT_EQ(View.Glow().Sprite(), View.Base().Sprite());

    // A null catalogue clears both sprites; keeping the old ones would show the previous stone's
    // face.
    View.SetStone(nullptr, StoneType::Rune, 0);
    EXPECT_EQ(View.Base().Sprite(), nullptr);
    EXPECT_EQ(View.Glow().Sprite(), nullptr);
}

TEST_F(StoneViewTest, ABoundSpecialWearsAnAuraFromTierOneAndATurningRingFromTierTwo) {
    View.SetArt(ChargeArt());
    const StoneCatalog catalog = OneTypeCatalog(StoneType::Attack, {0.8f, 0.2f, 0.4f, 1});
    View.SetStone(&catalog, StoneType::Attack, 1);
    View.SetMood(Mood::Bound);

    View.SetCharge(1);
    // The two renderers are created by SetCharge itself, both at once, though tier 1 shows the
    // aura alone. They sit one order below and one above the base order of 0.
    ASSERT_NE(View.Aura(), nullptr);
    ASSERT_NE(View.Ring(), nullptr);
    EXPECT_EQ(View.Aura()->Owner().Name(), "Charge");
    EXPECT_EQ(View.Aura()->SortingOrder(), -1);
    EXPECT_EQ(View.Ring()->SortingOrder(), 1);
    Step();
    EXPECT_TRUE(View.Aura()->Enabled());
    EXPECT_FALSE(View.Ring()->Enabled());
    const float tierOneAura = View.Aura()->Owner().GetTransform().LocalScale().x;
    // The aura pulses, so its scale is checked as a range: from the tier's base size up to 8 %
    // more.
    EXPECT_GE(tierOneAura, 1.8f - 1e-4f);
    EXPECT_LE(tierOneAura, 1.8f * 1.08f + 1e-4f);
    // The aura wears the accent's colour.
    EXPECT_FLOAT_EQ(View.Aura()->Colour().r, 0.8f);

    View.SetCharge(3);
    Step();
    EXPECT_TRUE(View.Ring()->Enabled());
    const float tierThreeAura = View.Aura()->Owner().GetTransform().LocalScale().x;
    EXPECT_GE(tierThreeAura, 2.4f - 1e-4f);
    EXPECT_LE(tierThreeAura, 2.4f * 1.08f + 1e-4f);
    // For tier 3 the ring's scale is 1.25 + 0.54 = 1.79.
    EXPECT_FLOAT_EQ(View.Ring()->Owner().GetTransform().LocalScale().x, 1.25f + 0.18f * 3);
    // The ring turns 105° a second and its angle wraps at 360: after 4 seconds 420° reads as 60°.
    EXPECT_NEAR(View.Ring()->Owner().GetTransform().LocalRotation(), std::fmod(Now() * 105, 360.0), 1e-3);
    // Halfway to white.
    EXPECT_FLOAT_EQ(View.Ring()->Colour().r, 0.9f);
    EXPECT_FLOAT_EQ(View.Ring()->Colour().g, 0.6f);
}

TEST_F(StoneViewTest, LeavingTheBoundMoodDropsTheChargeLookUntilTheStoneIsChargedAgain) {
    View.SetArt(ChargeArt());
    View.SetMood(Mood::Charged);
    View.SetCharge(2);
    Step();
    ASSERT_TRUE(View.Aura()->Enabled());
    ASSERT_TRUE(View.Ring()->Enabled());

    View.SetMood(Mood::Idle);
    Step();
    EXPECT_FALSE(View.Aura()->Enabled());
    EXPECT_FALSE(View.Ring()->Enabled());

    // Going back to a mood that can show a charge is not enough, because leaving it dropped the
    // charge. A stone reused after its charge is spent would otherwise light up again.
    View.SetMood(Mood::Bound);
    Step();
    EXPECT_FALSE(View.Aura()->Enabled());
    EXPECT_FALSE(View.Ring()->Enabled());

    // The same tier as before must still take effect here, so it cannot be ignored as unchanged.
    View.SetCharge(2);
    Step();
    EXPECT_TRUE(View.Aura()->Enabled());
    EXPECT_TRUE(View.Ring()->Enabled());

    // Clearing the charge hides both renderers at once, without waiting for a step.
    View.SetCharge(0);
    EXPECT_FALSE(View.Aura()->Enabled());
    EXPECT_FALSE(View.Ring()->Enabled());
}

TEST_F(StoneViewTest, WithoutChargeArtAChargedStoneShowsTheMoodAlone) {
    View.SetMood(Mood::Bound);
    View.SetCharge(4);
    Step();
    EXPECT_EQ(View.Aura(), nullptr);
    EXPECT_EQ(View.Ring(), nullptr);
    // The charge is stored even when there is no art to show it, and a negative one is clamped to
    // 0.
    EXPECT_EQ(View.Charge(), 4);
    View.SetCharge(-2);
    EXPECT_EQ(View.Charge(), 0);
}

TEST_F(StoneViewTest, GlowBreathesBetweenItsBoundsAndAHollowStoneBreathesAtAThirdOfThem) {
    View.SetBreath(0, 1, 0.12f, 0.72f, 0.022f);
    auto range = [&] {
        // The extremes start reversed so that the first sample replaces both. Sixty steps of a
        // sixtieth of a second cover one second, and the tolerance allows for samples that miss
        // the exact peak.
        float low = 1, high = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            low = std::min(low, View.Glow().Colour().a);
            high = std::max(high, View.Glow().Colour().a);
        }
        return std::pair{low, high};
    };
    const auto [low, high] = range();
    EXPECT_NEAR(low, 0.12f, 0.01f);
    EXPECT_NEAR(high, 0.72f, 0.01f);

    View.SetHollow(true);
    EXPECT_FLOAT_EQ(View.Saturation(), StoneView::HollowSaturation);
    const auto [hollowLow, hollowHigh] = range();
    // The hollow factor is 0.3: 0.12 becomes 0.036 and 0.72 becomes 0.216.
    EXPECT_NEAR(hollowLow, 0.036f, 0.005f);
    EXPECT_NEAR(hollowHigh, 0.216f, 0.005f);
}

TEST_F(StoneViewTest, HollowFacesShareOneFaceMaterialWithTheirOwnSaturation) {
    const auto art = FaceArt();
    View.SetArt(art);
    StoneView& other = StoneView::Create(Root, 0, art);
    View.SetHollow(true);
    other.SetHollow(true);

    const auto material = View.Base().SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name, "Stone Face");
    EXPECT_EQ(View.Glow().SharedMaterial(), material);
    EXPECT_EQ(other.Base().SharedMaterial(), material);
    // The material is shared, so the saturation has to live in each renderer's property block;
    // writing it to the material would wash out the other stones as well.
    EXPECT_EQ(View.Base().PropertyBlock().GetFloat(StoneView::SaturationId()), 0.4f);

    // A second call changes nothing; recovering keeps the material at full colour.
    View.Base().SetPropertyBlock({});
    View.SetHollow(true);
    EXPECT_TRUE(View.Base().PropertyBlock().Empty());
    View.SetHollow(false);
    EXPECT_EQ(View.Base().SharedMaterial(), material);
    EXPECT_EQ(View.Base().PropertyBlock().GetFloat(StoneView::SaturationId()), 1.0f);
    EXPECT_EQ(View.Glow().PropertyBlock().GetFloat(StoneView::SaturationId()), 1.0f);

    // Another board's art makes its own material: boards never share one.
    other.SetHollow(false);
    View.SetArt(FaceArt());
    // The view had recovered before its art was swapped, so this call is a real change and picks
    // up the new art's material.
    View.SetHollow(true);
    EXPECT_NE(View.Base().SharedMaterial(), material);
}

TEST_F(StoneViewTest, ShadeAndRotTintTheFaceAndKeepItsAlpha) {
    View.SetAlpha(0.6f);
    View.SetRot(true);
    View.SetShade(0.5f);
    const Engine::Colour c = View.Base().Colour();
    // Shade alone leaves 0.5 in the red channel, and rot multiplies that by 0.74: 0.5 × 0.74 =
    // 0.37. Green and blue come to 0.43 and 0.31 in the same way, while alpha stays apart from
    // both tints.
    EXPECT_NEAR(c.r, 0.37f, 1e-6f);
    EXPECT_NEAR(c.g, 0.43f, 1e-6f);
    EXPECT_NEAR(c.b, 0.31f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 0.6f);

    View.SetRot(false);
    EXPECT_FLOAT_EQ(View.Base().Colour().r, 0.5f);
    // Shade is clamped, so 3 is stored as 1.
    View.SetShade(3);
    EXPECT_FLOAT_EQ(View.Shade(), 1);
}

TEST_F(StoneViewTest, ThePivotEasesTowardItsTargetByTheFrameTime) {
    View.SetBaseScale(1.2f);
    View.SetMood(Mood::Held);
    View.SetLocalScale(1.35f);
    // The mood, local and base scales multiply into one target for the pivot.
    const float target = StoneView::HeldScale * 1.35f * 1.2f;

    // A step of zero time must move nothing, which also shows that the setters did not snap the
    // scale.
    StepBy(0);
    EXPECT_FLOAT_EQ(View.Pivot().GetTransform().LocalScale().x, 1);
    Step();
    const float eased = View.Pivot().GetTransform().LocalScale().x;
    // The easing is exponential at a rate of 14 a second, so one frame closes 1 - e^(-14/60),
    // about 21 % of the gap. Two half frames would end at the same place, which keeps the motion
    // independent of the frame rate.
    EXPECT_NEAR(eased, 1 + (target - 1) * (1 - std::exp(-14.0f / 60)), 1e-5f);
    StepBy(5);
    EXPECT_NEAR(View.Pivot().GetTransform().LocalScale().x, target, 1e-5f);
}

TEST_F(StoneViewTest, ResetVisualsPutsEverythingBack) {
    View.SetArt(ChargeArt());
    View.SetBaseScale(1.2f);
    View.SetMood(Mood::Doomed);
    View.SetLocalScale(1.45f);
    View.SetHardScale(0.3f);
    View.SetAlpha(0.2f);
    View.SetRot(true);
    View.SetShade(0.4f);
    View.SetHollow(true);
    View.SetCharge(3);
    View.SetVisible(false);

    // The checks follow without a step, so the reset has to write to the renderers directly. Each
    // state was moved off its default above, so one that the reset forgot would show.
    View.ResetVisuals();
    EXPECT_EQ(View.CurrentMood(), Mood::Idle);
    EXPECT_EQ(View.Owner().GetTransform().LocalScale(), Engine::Vector2(1, 1));
    // The base scale survives the reset, and the pivot snaps to it instead of easing.
    EXPECT_EQ(View.Pivot().GetTransform().LocalScale(), Engine::Vector2(1.2f, 1.2f));
    EXPECT_EQ(View.Base().Colour(), Engine::Colour::White());
    EXPECT_FALSE(View.Rotted());
    EXPECT_FLOAT_EQ(View.Saturation(), 1);
    EXPECT_EQ(View.Charge(), 0);
    EXPECT_FALSE(View.Aura()->Enabled());
    EXPECT_FALSE(View.Ring()->Enabled());
    // The glow is reset to zero alpha but stays enabled, ready to fade in again.
    EXPECT_FLOAT_EQ(View.Glow().Colour().a, 0);
    EXPECT_TRUE(View.Base().Enabled());
    EXPECT_TRUE(View.Glow().Enabled());
}

// Drawn: a red face washes toward grey when hollow, through the real face shader.
TEST(StoneViewDrawingTest, AHollowFaceIsDrawnWashedOut) {
    Engine::Testing::TestFrame frame(32, 32, 8);
    const auto art = FaceArt();
    auto red =
        Engine::Sprite::Whole(Engine::Texture::FromImage(Engine::Image::Filled(4, 4, {255, 0, 0, 255})), 4);
    const StoneCatalog catalog = OneTypeCatalog(StoneType::Attack, Engine::Colour::White(), red);
    Engine::GameObject& root = frame.world.CreateObject("Stones");
    StoneView& full = StoneView::Create(root, 0, art);
    StoneView& hollow = StoneView::Create(root, 0, art);
    for (StoneView* view : {&full, &hollow}) {
        view->SetStone(&catalog, StoneType::Attack, 0);
        view->ResetVisuals();  // the glow off, so only the face is drawn
    }
    full.Owner().GetTransform().SetLocalPosition({-1, 0, 0});
    hollow.Owner().GetTransform().SetLocalPosition({1, 0, 0});
    // This has to follow ResetVisuals, which sets the saturation back to 1.
    hollow.SetHollow(true);

    // Red 255 gives a grey of 76.2. The red channel becomes 76.2 + 0.4 × 178.8, about 148, and the
    // others 76.2 × 0.6, about 46. The black point between the faces shows that they do not touch.
    const Engine::Image image = frame.Draw();
    // grey = .299 × red; mixed back toward red by the saturation .4.
    Engine::Testing::ExpectPixels(
        frame, image,
        {{{-1, 0}, Engine::Testing::Red}, {{1, 0}, {148, 46, 46, 255}}, {{0, 0}, Engine::Testing::Black}});
}

}  // namespace
}  // namespace Ombrel::Game
