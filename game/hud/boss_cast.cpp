/*
 * Runs a row of reusable glyph images through the phases Forming, Telegraph, Dissolving and
 * Hidden. Form lays the row out and Update advances it through Step; a telegraph has no time limit
 * and lasts until another call dissolves, hides or restarts it. Throw and ThrowAt use the glyphs
 * still pending and form a row themselves when no fitting one is there, so an earlier Form is not
 * required. The kind and colour of the last row formed are shared state: they decide whether a row
 * fits and tint the motes.
 */
#include "game/hud/boss_cast.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/stone_view.h"
#include "game/board/threat_marks.h"
#include "game/hud/energy_motes.h"

namespace Ombrel::Game {

namespace {

using Core::AfflictionKind;

// How long a glyph's shiver takes to grow to its full width.
constexpr float ShiverGrowSeconds = 1.2f;
// A glyph's motes leave once it has mostly dissolved.
constexpr float MotesLeaveAt = 0.6f;
constexpr float MoteStagger = 0.05f;

// The phases in which a glyph still stands for a coming step; Throw, ThrowAt, Deflect and the
// Showing count all select by this test.
bool Pending(const BossCast::Glyph& glyph) {
    return glyph.Phase == BossCast::Phase::Forming || glyph.Phase == BossCast::Phase::Telegraph;
}

void SetScale(Engine::UiImage& image, float scale) {
    image.GetTransform().SetLocalScale({scale, scale});
}

}  // namespace

// The two terms cancel at x = 0, where u is −1, and vanish at x = 1. Between them the curve peaks
// at x = 1/3 with 1 + 1.7 × 4/27, about 1.25.
float BossCast::Pop(float x) {
    const float u = x - 1;
    return 1 + 1.7f * u * u * u + 1.7f * u * u;
}

const BossCast::Rune& BossCast::Pick(AfflictionKind kind, int) const {
    const Rune* rune = &Physical;
    switch (kind) {
        case AfflictionKind::ArcaneThreat:
            rune = &Arcane;
            break;
        case AfflictionKind::Infection:
            rune = &Infection;
            break;
        case AfflictionKind::Weaken:
            rune = &Weaken;
            break;
        case AfflictionKind::Frozen:
            rune = &Frost;
            break;
        case AfflictionKind::Void:
            rune = &Void;
            break;
        case AfflictionKind::Drain:
            rune = &Drain;
            break;
        default:
            break;
    }
    // Physical is the last resort and may itself have no sprites, which is why Form checks the
    // sprite before enabling the image.
    return rune->Any() ? *rune : Physical;
}

void BossCast::Form(AfflictionKind kind, int level, int count) {
    Form(kind, level, count, Core::Affliction(kind, level, 0).AnsweredBy());
}

// Adds glyphs until the index exists. The returned reference points into the vector, so a later
// call that adds a glyph can leave it dangling; use it before taking the next one.
BossCast::Glyph& BossCast::Take(int index) {
    while (static_cast<int>(_glyphs.size()) <= index) {
        Engine::GameObject& object = Owner().CreateChild("Cast Rune");
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto& image = object.AddComponent<Engine::UiImage>();
        image.PreserveAspect = true;
        image.RaycastTarget = false;
        Glyph glyph;
        glyph.Image = image;
        _glyphs.push_back(glyph);
    }
    Glyph& glyph = _glyphs[static_cast<std::size_t>(index)];
    // Set on reused glyphs too, so a changed GlyphSize takes effect at the next Form.
    glyph.Image->GetRectTransform().SetSizeDelta({GlyphSize, GlyphSize});
    return glyph;
}

void BossCast::Form(AfflictionKind kind, int level, int count, Core::StoneType answer) {
    // Such a call leaves the row on show untouched; it does not clear it.
    if (kind == AfflictionKind::None || count <= 0) return;
    _kind = kind;
    _level = level;
    _colour = AccentOf(Catalog.get(), answer);
    const Rune& rune = Pick(kind, level);
    const int n = std::min(count, MaxGlyphs);
    for (int i = 0; i < n; ++i) {
        Glyph& glyph = Take(i);
        glyph.Rune = rune;
        Engine::UiImage& image = *glyph.Image;
        image.Sprite = rune.At(false);
        image.SetEnabled(image.Sprite != nullptr);
        // A reused glyph may have been faded to nothing by its last dissolve, so its full opacity
        // has to be restored.
        image.Colour = Engine::Colour::White();
        // Centres the row on 0: with a spacing of 172, three glyphs stand at −172, 0 and 172, and
        // four at −258, −86, 86 and 258.
        glyph.Home = {Spacing * static_cast<float>(1 - n) / 2 + Spacing * static_cast<float>(i), 0};
        image.GetRectTransform().SetAnchoredPosition(glyph.Home);
        SetScale(image, 0);
        glyph.Phase = Phase::Forming;
        glyph.Age = 0;
        // Gives neighbouring glyphs different phases so that they do not pulse and shiver in step.
        glyph.Seed = 1.37f * static_cast<float>(i);
    }
    // A shorter row than the last one would otherwise leave the old glyphs at its end on screen.
    for (std::size_t i = static_cast<std::size_t>(n); i < _glyphs.size(); ++i) {
        _glyphs[i].Phase = Phase::Hidden;
        if (_glyphs[i].Image) _glyphs[i].Image->SetEnabled(false);
    }
    Showing = n;
}

void BossCast::Dissolve(Glyph& glyph, float age) {
    glyph.Phase = Phase::Dissolving;
    glyph.Age = age;
}

void BossCast::Throw(std::span<const Core::Coord> targets, AfflictionKind kind, int level) {
    if (targets.empty()) return;
    // Collects indices rather than references, because the Form call below may grow the vector and
    // move the glyphs.
    auto pending = [this] {
        std::vector<int> indices;
        for (int i = 0; i < static_cast<int>(_glyphs.size()); ++i)
            if (Pending(_glyphs[static_cast<std::size_t>(i)])) indices.push_back(i);
        return indices;
    };
    std::vector<int> glyphs = pending();
    if (glyphs.empty() || kind != _kind) {
        Form(kind, level, static_cast<int>(targets.size()));
        glyphs = pending();
        if (glyphs.empty()) return;
    }
    // The step may place fewer or more cells than its tell announced: targets map onto the
    // glyphs still pending, in order, those past the last glyph share it, and a glyph left
    // without a target dissolves with the rest so none pulses on after the step has landed.
    const bool motes = Motes && Motes->CanSend(MotesPerGlyph);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // With two pending glyphs and four targets, the targets use glyphs 0, 1, 1 and 1.
        Glyph& glyph = _glyphs[static_cast<std::size_t>(glyphs[std::min(i, glyphs.size() - 1)])];
        if (glyph.Phase != Phase::Dissolving) Dissolve(glyph, 0);
        const Core::Coord cell = targets[i];
        if (Marks) Marks->Expect(cell);
        StoneView* stone = Board ? Board->At(cell) : nullptr;
        if (motes && stone) {
            // Captured by value because the callback can run after Throw has returned; the marks
            // are tested again on arrival in case they are gone by then.
            auto arrive = [marks = Marks, cell] {
                if (marks) marks->Arrive(cell);
            };
            // The start is staggered by target: with DissolveSeconds at 0.2, the third target's
            // motes get 0.05 × 2 + 0.6 × 0.2 = 0.22 seconds.
            Motes->FromRect(&glyph.Image->GetRectTransform(), &stone->Owner(), _colour, MotesPerGlyph, arrive,
                            TravelSeconds,
                            MoteStagger * static_cast<float>(i) + MotesLeaveAt * DissolveSeconds);
        } else if (Marks) {
            // Nothing flies: the mark shows at once rather than waiting for motes that never land.
            Marks->Arrive(cell);
        }
        ++Thrown;
    }
    for (std::size_t i = targets.size(); i < glyphs.size(); ++i)
        Dissolve(_glyphs[static_cast<std::size_t>(glyphs[i])], 0);
    Showing = static_cast<int>(std::ranges::count_if(_glyphs, Pending));
}

void BossCast::ThrowAt(Engine::RectTransform* vessel, Core::StoneType pool, int level, Callback landed) {
    auto once = [&landed] {
        if (landed) landed();
    };
    // The callback still runs when there is no vessel, so a caller waiting for the landing is not
    // left hanging.
    if (!vessel) {
        once();
        return;
    }
    // A drain already announced is reused with the colour it was formed in; otherwise a single
    // glyph is formed in the pool's own colour, replacing whatever row was showing.
    const bool drainShows = _kind == AfflictionKind::Drain && std::ranges::any_of(_glyphs, Pending);
    if (!drainShows) Form(AfflictionKind::Drain, level, 1, pool);
    const auto glyph = std::ranges::find_if(_glyphs, Pending);
    if (glyph == _glyphs.end()) {
        once();
        return;
    }
    // Unlike Throw, this uses up just the first pending glyph; further ones keep telegraphing.
    Dissolve(*glyph, 0);
    if (Motes && Motes->CanSend(MotesPerGlyph)) {
        Motes->Between(&glyph->Image->GetRectTransform(), vessel, _colour, MotesPerGlyph, std::move(landed),
                       TravelSeconds, MotesLeaveAt * DissolveSeconds);
    } else {
        // Here the callback runs inside this call, before Thrown and Showing are brought up to
        // date.
        once();
    }
    ++Thrown;
    Showing = static_cast<int>(std::ranges::count_if(_glyphs, Pending));
}

void BossCast::Deflect(int count) {
    for (Glyph& glyph : _glyphs) {
        if (count <= 0) break;
        if (!Pending(glyph)) continue;
        // The negative start doubles the fade to 0.4 seconds at the default setting. The glyph
        // stops being pending at once, so a later Throw cannot pick it.
        Dissolve(glyph, -DissolveSeconds);
        --count;
    }
}

void BossCast::Step(Glyph& glyph, float dt) {
    glyph.Age += dt;
    Engine::UiImage* image = glyph.Image.Get();
    if (!image) return;
    Engine::RectTransform& rect = image->GetRectTransform();
    switch (glyph.Phase) {
        case Phase::Forming: {
            // The lower bound on the duration avoids a division by zero when FormSeconds is 0.
            const float x = Engine::Clamp01(glyph.Age / std::max(FormSeconds, 0.01f));
            SetScale(*image, Pop(x));
            rect.SetAnchoredPosition(glyph.Home);
            if (x >= 1) {
                glyph.Phase = Phase::Telegraph;
                // Telegraph reads the age as time since its own start, so the shiver grows from
                // nothing.
                glyph.Age = 0;
                image->Sprite = glyph.Rune.At(true);
                image->SetEnabled(image->Sprite != nullptr);
            }
            break;
        }
        case Phase::Telegraph: {
            const float age = glyph.Age, seed = glyph.Seed;
            const float r = Engine::Clamp01(age / ShiverGrowSeconds);
            // The sine is shifted into 0 to 1, so the scale swings between 1 and 1 + Pulse and
            // never drops below full size.
            SetScale(*image, 1 + (0.5f + 0.5f * std::sin(9 * age + seed)) * Pulse);
            // The offset is taken from Home each frame, so the wobble cannot drift. Halfway
            // through the growth, at 0.6 seconds, a Shiver of 3 moves the glyph by up to 1.5 on
            // each axis.
            rect.SetAnchoredPosition(
                glyph.Home +
                Engine::Vector2{std::sin(41 * age + seed), std::cos(37 * age + 2 * seed)} * (r * Shiver));
            break;
        }
        case Phase::Dissolving: {
            const float d = DissolveSeconds;
            // A deflected glyph starts at −D: it fades to half over D, then from full to nothing over D.
            const float b = glyph.Age < 0 ? Engine::Clamp01((glyph.Age + d) / std::max(2 * d, 0.01f))
                                          : Engine::Clamp01(glyph.Age / std::max(d, 0.01f));
            SetScale(*image, 1 + 0.35f * b);
            image->Colour = Engine::Colour::White().WithAlpha(1 - b);
            if (b >= 1) {
                glyph.Phase = Phase::Hidden;
                // Only the image is switched off; the object stays in the list for the next Form
                // to reuse.
                image->SetEnabled(false);
            }
            break;
        }
        case Phase::Hidden:
            break;
    }
}

void BossCast::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    for (Glyph& glyph : _glyphs)
        if (glyph.Phase != Phase::Hidden) Step(glyph, dt);
    // Recounted after stepping, which also picks up glyphs that Deflect has dissolved, since
    // Deflect leaves the count alone.
    Showing = static_cast<int>(std::ranges::count_if(_glyphs, Pending));
}

}  // namespace Ombrel::Game
