/*
 * Follows a boss's cast from the tell to the landing. Form lays out a row of glyphs that pop in
 * and then pulse; Throw or ThrowAt dissolves them and sends motes to board cells or to a vessel,
 * while Deflect dissolves a single glyph. The marks on the board count a thrown target as pending
 * until its motes land, so Cast, Motes and Marks have to be wired to the same board. Time moves
 * only through the fixture's step helpers, which lets the tests compare ages, delays and alphas
 * with exact formulas.
 */
#include "game/hud/boss_cast.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/board_text.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "game/board/threat_marks.h"
#include "game/hud/energy_motes.h"
#include "tests/game/board/board_fixture.h"

namespace Ombrel::Game {
namespace {

using Core::AfflictionKind;
using Core::Coord;
using Core::StoneType;
using Phase = BossCast::Phase;

constexpr double Tick = 1.0 / 64;  // a power of two, so ages add up exactly

// The first sprite is the Normal one, shown while a glyph forms, and the second is the Lit one,
// shown while it telegraphs. Distinct names per rune let a test tell which family was picked.
BossCast::Rune RuneOf(const char* name) {
    return {Testing::UnitSprite(std::string(name) + " normal"),
            Testing::UnitSprite(std::string(name) + " lit")};
}

// The cast under the boss bar over a 6 × 6 board, with the motes layer and the board's marks.
class BossCastTest : public Testing::BoardViewTest {
  protected:
    BossCastTest() {
        World.GetTime().SetCaptureStep(Tick);
        Engine::World::BuildScope scope(World);
        View.Build(Core::BoardText::Parse(
            "A S V M R A\nS V M R A S\nV M R A S V\nM R A S V M\nR A S V M R\nA S V M R A"));
        Marks = &BoardObject.AddComponent<ThreatMarks>();
        Engine::GameObject& hud = World.CreateObject("Hud");
        hud.AddComponent<Engine::RectTransform>().SetSizeDelta({1080, 1920});
        Motes = &hud.AddComponent<EnergyMotes>();
        Motes->MoteSprite = Testing::UnitSprite("mote");
        Engine::GameObject& cast = hud.CreateChild("Cast");
        // The cast sits at x = 0 of the motes layer, so a glyph's home x can be compared directly
        // with the x a mote starts from. The vessel lies elsewhere, well away from the row.
        cast.AddComponent<Engine::RectTransform>().SetAnchoredPosition({0, 700});
        Cast = &cast.AddComponent<BossCast>();
        // Only these three families get sprites, which the test of the fallback to the Physical
        // rune relies on.
        Cast->Physical = RuneOf("physical");
        Cast->Infection = RuneOf("infection");
        Cast->Drain = RuneOf("drain");
        Cast->Motes = Motes;
        Cast->Marks = Marks;
        Cast->Board = &View;
        Cast->Catalog = View.Catalog;
        Engine::GameObject& vessel = hud.CreateChild("Vessel");
        Vessel = &vessel.AddComponent<Engine::RectTransform>();
        Vessel->SetAnchoredPosition({-300, -800});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World.Step(Tick);
    }
    // Rounds to the nearest whole tick, so the time that passes can differ a little from the time
    // asked for: 0.3 s is 19.2 ticks and runs 19, about 0.297 s, while 0.2 s is 12.8 ticks and
    // runs 13, about 0.203 s. Multiples of 1/64 such as 0.1875 s (12 ticks) are exact.
    void StepBy(double seconds) { Frames(static_cast<int>(seconds / Tick + 0.5)); }
    const BossCast::Glyph& Glyph(int i) const { return Cast->Glyphs()[static_cast<std::size_t>(i)]; }
    Engine::Colour Accent(StoneType type) const { return View.Catalog->Accent(type); }
    // Steps until no mote is in flight, but gives up after 1000 frames, so a mote that never lands
    // shows up as a failed check and not as a test that hangs.
    int Landed() {
        int frames = 0;
        while (Motes->InFlight() > 0 && frames++ < 1000) World.Step(Tick);
        return frames;
    }

    ThreatMarks* Marks = nullptr;
    EnergyMotes* Motes = nullptr;
    BossCast* Cast = nullptr;
    Engine::RectTransform* Vessel = nullptr;
};

TEST_F(BossCastTest, ATellFormsACentredRowOfWhiteGlyphsThatPopInAndTelegraph) {
    Cast->Form(AfflictionKind::Threat, 2, 3);
    ASSERT_EQ(Cast->Glyphs().size(), 3u);
    EXPECT_EQ(Cast->Showing, 3);
    // Homes are 172 apart and centred on the cast, so the 150 wide glyphs have gaps of 22 between
    // them.
    const float homes[] = {-172, 0, 172};
    for (int i = 0; i < 3; ++i) {
        const auto& glyph = Glyph(i);
        EXPECT_EQ(glyph.Phase, Phase::Forming);
        EXPECT_EQ(glyph.Home, (Engine::Vector2{homes[i], 0}));
        EXPECT_EQ(glyph.Image->Sprite, Cast->Physical.Normal);
        EXPECT_EQ(glyph.Image->Colour, Engine::Colour::White());
        EXPECT_EQ(glyph.Image->GetTransform().LocalScale().x, 0)
            << "shows at scale 0 on the frame it is formed";
        EXPECT_EQ(glyph.Image->GetRectTransform().Size(), (Engine::Vector2{150, 150}));
        EXPECT_EQ(glyph.Image->Owner().Name(), "Cast Rune");
    }
    Frames(7);  // 0.109 s: about half way, swollen
    EXPECT_NEAR(Glyph(0).Image->GetTransform().LocalScale().x, BossCast::Pop(7 * Tick / 0.22f), 1e-5f);
    // Pop overshoots: half way through the 0.22 s of forming the glyph is already larger than its
    // final size of 1.
    EXPECT_NEAR(BossCast::Pop(0.5f), 1.2125f, 1e-6f);
    // Together with the 7 frames before, this makes 15 ticks or 0.234 s, just past the 0.22 s of
    // forming.
    StepBy(0.125);
    EXPECT_EQ(Glyph(1).Phase, Phase::Telegraph);
    EXPECT_EQ(Glyph(1).Image->Sprite, Cast->Physical.Lit);
    // Telegraphing, each glyph pulses above 1 and shivers about its home.
    Frames(40);
    for (int i = 0; i < 3; ++i) {
        const float scale = Glyph(i).Image->GetTransform().LocalScale().x;
        EXPECT_GE(scale, 1);
        EXPECT_LE(scale, 1.14f + 1e-5f);
        const Engine::Vector2 off = Glyph(i).Image->GetRectTransform().AnchoredPosition() - Glyph(i).Home;
        // The shiver moves up to 3 units on each axis, so the farthest point is the corner at 3 ×
        // √2, about 4.243.
        EXPECT_LE(off.Length(), 3 * 1.4143f);
    }
    // A tell of nothing changes nothing.
    Cast->Form(AfflictionKind::Infection, 1, 0);
    Cast->Form(AfflictionKind::None, 1, 2);
    EXPECT_EQ(Cast->Showing, 3);
    EXPECT_EQ(Glyph(0).Rune.Lit, Cast->Physical.Lit);
}

TEST_F(BossCastTest, AThrowSendsEachGlyphsMotesToItsCellAndTheMarksShowAsTheyLand) {
    Cast->Form(AfflictionKind::Threat, 2, 3);
    StepBy(0.5);
    const std::vector<Coord> cells{{0, 0}, {3, 2}, {5, 5}};
    Cast->Throw(cells, AfflictionKind::Threat, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Glyph(i).Phase, Phase::Dissolving);
    EXPECT_EQ(Cast->Showing, 0);
    EXPECT_EQ(Cast->Thrown, 3);
    EXPECT_EQ(Marks->Pending(), 3) << "the marks wait for the motes";
    ASSERT_EQ(Motes->InFlight(), 12);
    for (int i = 0; i < 12; ++i) {
        const auto& mote = Motes->Live()[static_cast<std::size_t>(i)];
        const int target = i / 4;
        // The motes come in groups of four per target, in the order of the cells. Mote 6 belongs
        // to target 1 and is the third of its group, so it waits 2 × Stagger + 0.05 + 0.12. The
        // 0.05 per target makes the cells light up one after another.
        EXPECT_NEAR(mote.Delay, Motes->Stagger * static_cast<float>(i % 4) + 0.05f * target + 0.12f, 1e-5f)
            << i;
        EXPECT_EQ(mote.Tint, Accent(StoneType::Defense)) << "a threat is answered by Defense";
        // A mote follows the stone's object and not a fixed point, so it needs a stone in the cell
        // at the time of the throw.
        EXPECT_EQ(mote.FollowWorld.Get(), &View.At(cells[static_cast<std::size_t>(target)])->Owner());
        EXPECT_NEAR(mote.Flight, 0.42f, 1e-6f);
    }
    StepBy(0.2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Glyph(i).Phase, Phase::Hidden);
    EXPECT_FALSE(Glyph(0).Image->Enabled());
    Landed();
    EXPECT_EQ(Marks->Pending(), 0) << "every target arrived";
}

TEST_F(BossCastTest, TargetsPastTheFourthShareTheLastGlyph) {
    Cast->Form(AfflictionKind::Threat, 1, 6);
    EXPECT_EQ(Cast->Showing, 4);
    StepBy(0.3);
    // Cells 0 to 3 take one glyph each, and cells 4 and 5 start from glyph 3 as well. Motes 12 to
    // 23 therefore share one origin. The delay still counts by target: mote 20 is the first of
    // target 5 and waits 0.05 × 5 + 0.12 = 0.37 s.
    const std::vector<Coord> cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    Cast->Throw(cells, AfflictionKind::Threat, 1);
    ASSERT_EQ(Motes->InFlight(), 24);
    const Engine::Vector2 last = Motes->Live()[12].From;
    for (int i = 12; i < 24; ++i) EXPECT_EQ(Motes->Live()[static_cast<std::size_t>(i)].From, last) << i;
    EXPECT_NEAR(Motes->Live()[20].Delay, 0.05f * 5 + 0.12f, 1e-5f);
    EXPECT_EQ(Cast->Thrown, 6);
}

TEST_F(BossCastTest, ThrownTargetsMapOntoThePendingGlyphsAndNoneIsLeftPulsing) {
    // The tell spoke of three cells, but only one was placed (blocked threats, caps).
    Cast->Form(AfflictionKind::Threat, 1, 3);
    StepBy(0.3);
    Cast->Throw(std::vector<Coord>{{2, 2}}, AfflictionKind::Threat, 1);
    EXPECT_EQ(Cast->Showing, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Glyph(i).Phase, Phase::Dissolving) << i;
    EXPECT_EQ(Motes->InFlight(), 4) << "only the thrown target gets motes";
    StepBy(0.25);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Glyph(i).Phase, Phase::Hidden) << i;

    // The motes of the first throw must be gone before the next one, or the count of 12 below
    // would include them.
    Landed();

    // A block took the first glyph; the targets land on the glyphs still pending, in order.
    Cast->Form(AfflictionKind::Threat, 1, 3);
    StepBy(0.3);
    Cast->Deflect(1);
    Cast->Throw(std::vector<Coord>{{0, 1}, {1, 1}, {2, 1}}, AfflictionKind::Threat, 1);
    ASSERT_EQ(Motes->InFlight(), 12);
    const auto& live = Motes->Live();
    // The tolerance of 4 leaves room for the shiver of up to 3 units, since a mote starts where
    // the glyph stands at that moment and not at its home.
    EXPECT_NEAR(live[0].From.x, 0, 4) << "the first target takes glyph 1";
    EXPECT_NEAR(live[4].From.x, 172, 4) << "the second glyph 2";
    EXPECT_EQ(live[8].From, live[4].From) << "the third shares the last pending glyph";
}

TEST_F(BossCastTest, WithoutMotesToSendTheMarksLearnOfEveryTargetAtOnce) {
    const struct {
        const char* Name;
        bool Sprite;
        int PerGlyph;
        bool Layer;
    } cases[] = {
        {"no motes layer", true, 4, false},
        {"a layer without a mote sprite", false, 4, true},
        {"no motes per glyph", true, 0, true},
    };
    for (const auto& c : cases) {
        // Each case sets all three conditions anew, so only the one it names is missing. No frame
        // is stepped after the throw: the marks have to be told within the call itself, or the
        // affliction would wait for motes that never fly.
        Motes->MoteSprite = c.Sprite ? Testing::UnitSprite("mote") : nullptr;
        Cast->MotesPerGlyph = c.PerGlyph;
        Cast->Motes = c.Layer ? Motes : nullptr;
        Cast->Form(AfflictionKind::Threat, 1, 2);
        Cast->Throw(std::vector<Coord>{{1, 1}, {4, 4}}, AfflictionKind::Threat, 1);
        EXPECT_EQ(Marks->Pending(), 0) << c.Name << ": the affliction is drawn";
        EXPECT_EQ(Motes->InFlight(), 0) << c.Name;
    }
    // A cell without a stone (a torn cell) arrives at once too.
    Cast->Motes = Motes;
    // With layer, sprite and count all restored, the missing stone is the only reason left for the
    // target to arrive at once.
    Motes->MoteSprite = Testing::UnitSprite("mote");
    Cast->MotesPerGlyph = 4;
    View.Vanish({3, 3});
    Cast->Throw(std::vector<Coord>{{3, 3}}, AfflictionKind::Threat, 1);
    EXPECT_EQ(Marks->Pending(), 0);
}

TEST_F(BossCastTest, AThrowOfAnotherKindFormsAnewFirst) {
    Cast->Form(AfflictionKind::Threat, 1, 2);
    StepBy(0.3);
    // Neither the kind nor the count matches the two glyphs on show, so the row is built again
    // with three Infection runes, and these go straight to dissolving without popping in first.
    Cast->Throw(std::vector<Coord>{{0, 0}, {1, 0}, {2, 0}}, AfflictionKind::Infection, 1);
    ASSERT_EQ(Cast->Glyphs().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Glyph(i).Rune.Normal, Cast->Infection.Normal) << i;
        EXPECT_EQ(Glyph(i).Phase, Phase::Dissolving) << i;
    }
    EXPECT_EQ(Motes->Live()[0].Tint, Accent(StoneType::Vitality)) << "infection is answered by Vitality";
    // A family without sprites shows the Physical rune.
    EXPECT_EQ(Cast->Pick(AfflictionKind::Frozen, 1).Normal, Cast->Physical.Normal);
    EXPECT_EQ(Cast->Pick(AfflictionKind::Corruption, 1).Normal, Cast->Physical.Normal);
}

TEST_F(BossCastTest, ADeflectedGlyphFadesToHalfThenFromFullToNothing) {
    Cast->Form(AfflictionKind::Threat, 1, 2);
    StepBy(0.3);
    Cast->Throw(std::vector<Coord>{{0, 0}}, AfflictionKind::Threat,
                1);  // also dissolves glyph 1: none is pending
    Cast->Form(AfflictionKind::Threat, 1, 2);
    StepBy(0.3);
    Cast->Deflect(1);
    EXPECT_EQ(Glyph(0).Phase, Phase::Dissolving);
    EXPECT_EQ(Glyph(1).Phase, Phase::Telegraph) << "one deflect takes one glyph";
    Cast->Deflect(1);
    EXPECT_EQ(Glyph(1).Phase, Phase::Dissolving)
        << "the first is already dissolving, so the next is deflected";
    // A deflected glyph starts at a negative age, and the 0.2 s up to zero form an extra stretch
    // before the usual dissolve. In it the alpha falls from 1 towards a half: 12 ticks later the
    // age is -0.0125 and the alpha 1 - 0.1875 / 0.4, about 0.53.
    EXPECT_FLOAT_EQ(Glyph(1).Age, -0.2f);
    StepBy(0.1875);  // just under D
    EXPECT_NEAR(Glyph(1).Image->Colour.a, 1 - (0.1875f - 0.2f + 0.2f) / 0.4f, 1e-4f);
    // Two ticks bring the age to about 0.019. The ordinary fade has then just begun from full
    // alpha, which is why the glyph is brighter than a moment before.
    Frames(2);  // past 0: from full again
    EXPECT_GT(Glyph(1).Image->Colour.a, 0.8f);
    StepBy(0.2);
    EXPECT_EQ(Glyph(1).Phase, Phase::Hidden);
}

TEST_F(BossCastTest, ADrainThrowsOneGlyphIntoTheVesselAndReportsEachLanding) {
    int landed = 0;
    // Without a vessel the callback still runs, so a caller that waits for the landing is never
    // left hanging, and no glyph is formed.
    Cast->ThrowAt(nullptr, StoneType::Arcane, 1, [&] { ++landed; });
    EXPECT_EQ(landed, 1) << "no vessel: once, at once";
    EXPECT_EQ(Cast->Showing, 0);

    landed = 0;
    Cast->Form(AfflictionKind::Drain, 1, 1, StoneType::Arcane);
    StepBy(0.3);
    Cast->ThrowAt(Vessel, StoneType::Arcane, 1, [&] { ++landed; });
    EXPECT_EQ(Glyph(0).Phase, Phase::Dissolving);
    ASSERT_EQ(Motes->InFlight(), 4);
    EXPECT_EQ(Motes->Live()[0].Tint, Accent(StoneType::Arcane));
    EXPECT_EQ(Motes->Live()[0].Follow.Get(), Vessel);
    EXPECT_EQ(landed, 0);
    // The callback runs once per mote, four times here, and only when a mote lands. It holds a
    // reference to the local counter, so the flights have to finish before the counter is used
    // again.
    Landed();
    EXPECT_EQ(landed, 4);

    // With nothing to fly (no mote sprite) the landing is still reported, once and at once.
    landed = 0;
    Motes->MoteSprite = nullptr;
    Cast->ThrowAt(Vessel, StoneType::Defense, 1, [&] { ++landed; });
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(Glyph(0).Rune.Normal, Cast->Drain.Normal) << "a drain without its tell forms its own glyph";
    // The two throws at the vessel count, even the one without motes; the throw without a vessel
    // does not.
    EXPECT_EQ(Cast->Thrown, 2);
}

TEST_F(BossCastTest, AGlyphWithoutItsSpriteStaysInvisibleButKeepsItsPhase) {
    Cast->Physical = {nullptr, Testing::UnitSprite("lit only")};
    Cast->Form(AfflictionKind::Threat, 1, 1);
    EXPECT_EQ(Glyph(0).Image->Sprite, Cast->Physical.Lit) << "Normal falls back to Lit";
    Cast->Physical = {Testing::UnitSprite("normal only"), nullptr};
    Cast->Form(AfflictionKind::Threat, 1, 1);
    StepBy(0.3);
    EXPECT_EQ(Glyph(0).Phase, Phase::Telegraph);
    EXPECT_EQ(Glyph(0).Image->Sprite, Cast->Physical.Normal) << "Lit falls back to Normal";
    // With both sprites missing the image is switched off, yet the glyph still forms, telegraphs
    // and counts in Showing. The state of a cast must therefore be read from the phase and not
    // from whether something is visible.
    Cast->Physical = {};
    Cast->Form(AfflictionKind::Threat, 1, 1);
    EXPECT_FALSE(Glyph(0).Image->Enabled());
    StepBy(0.3);
    EXPECT_EQ(Glyph(0).Phase, Phase::Telegraph);
    EXPECT_EQ(Cast->Showing, 1);
}

}  // namespace
}  // namespace Ombrel::Game
