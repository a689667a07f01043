#include "tools/bake/sprites.h"

#include <cmath>

#include "game/board/stone_palette.h"

namespace Ombrel::Bake {

const std::array<StoneLook, 5> StoneLooks = [] {
    std::array<StoneLook, 5> looks;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Game::StoneTone& tone = Game::StonePalette[i];
        looks[i] = {tone.Name, {tone.R, tone.G, tone.B, 1}};
    }
    return looks;
}();

namespace {

using Engine::Pi;

}  // namespace

// Every type has its own silhouette so that the board reads without colour: a blade (triangle), a shield
// (square), a drop of life (circle), a star and a rune stone (rhombus).
float StoneDistance(int type, Vec2 p, float scale) {
    p = p * (1 / scale);
    float d = 0;
    switch (type) {
        case 0:
            d = TriangleDistance(p + Vec2{0, -14}, 58);
            break;  // lowered so its box is centred
        case 1:
            d = RoundedBoxDistance(p, {42, 42}, 11);
            break;
        case 2:
            d = CircleDistance(p, 46);
            break;
        case 3:
            d = StarDistance(p + Vec2{0, -5}, 5, 55, 0.5f);
            break;
        default:
            d = RhombusDistance(p, {40, 54});
            break;
    }
    return d * scale;
}

namespace {

Vec2 FromCentre(Vec2 pixel, int size) {
    return pixel - Vec2{size / 2.0f, size / 2.0f};
}

// The pips of a special: one per tier, set in a small circle at the centre.
float PipDistance(Vec2 p, int tier) {
    if (tier <= 0) return 1e9f;
    const float ring = tier == 1 ? 0.0f : 11.0f;
    float best = 1e9f;
    for (int i = 0; i < tier; ++i) {
        const float angle = 2 * Pi * i / tier - Pi / 2;
        const Vec2 centre{ring * std::cos(angle), ring * std::sin(angle)};
        best = std::min(best, CircleDistance(p - centre, 5.5f));
    }
    return best;
}

}  // namespace

Canvas StoneNormal(int type, int tier) {
    const Colour accent = StoneLooks[type].Accent;
    const Colour rim = Lighten(accent, -0.62f);
    Canvas canvas(StoneSize, StoneSize);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = FromCentre(pixel, StoneSize);
        const float d = StoneDistance(type, p);
        if (d > 1) return;
        // Lit from the upper left: lighter at the top, darker toward the rim.
        const float vertical = Clamp01(0.5f + p.y / StoneSize);
        Colour body = Lighten(accent, 0.28f - 0.55f * vertical);
        body = Lighten(body, -0.35f * (1 - SmoothStep(0, 10, -d)));
        const float shine = 1 - SmoothStep(0, 18, Length(p - Vec2{-17, -22}));
        body = Lighten(body, 0.45f * shine);
        canvas.Blend(x, y, rim, Coverage(d));
        canvas.Blend(x, y, body, Coverage(d + 4));
        if (tier >= 1) {
            // A special wears an inner outline of its own shape and one pip per tier.
            const float inner = std::fabs(StoneDistance(type, p, 0.52f)) - 1.6f;
            canvas.Blend(x, y, Lighten(accent, 0.75f), 0.9f * Coverage(inner));
            canvas.Blend(x, y, {1, 1, 1, 1}, Coverage(PipDistance(p, tier)));
            if (tier >= 4)
                canvas.AddLight(x, y, Lighten(accent, 0.6f), 0.35f * (1 - SmoothStep(0, 30, Length(p))));
        }
    });
    return canvas;
}

Canvas StoneHighlight(int type, int tier) {
    const Colour light = Lighten(StoneLooks[type].Accent, 0.65f);
    Canvas canvas(StoneSize, StoneSize);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = FromCentre(pixel, StoneSize);
        const float d = StoneDistance(type, p);
        // Brightest along the rim, a soft halo outside it and a faint wash inside.
        float alpha = d > 0 ? 0.85f * std::exp(-d / 5.5f) : 0.3f + 0.55f * std::exp(d / 6.0f);
        if (tier >= 1) alpha = std::max(alpha, 0.9f * Coverage(PipDistance(p, tier) - 2));
        canvas.Blend(x, y, light, alpha);
    });
    return canvas;
}

Canvas SoftDot() {
    constexpr int size = 64;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float falloff = 1 - SmoothStep(0, size / 2.0f, Length(FromCentre(pixel, size)));
        canvas.Blend(x, y, {1, 1, 1, 1}, falloff * falloff);
    });
    return canvas;
}

Canvas Ring() {
    constexpr int size = 128;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float d = std::fabs(Length(FromCentre(pixel, size)) - 56) - 3;
        canvas.Blend(x, y, {1, 1, 1, 1}, Coverage(d));
    });
    return canvas;
}

Canvas Glow() {
    constexpr int size = 128;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float r = Length(FromCentre(pixel, size)) / 26;
        // Faded to nothing before the sprite's edge, so no square ever shows.
        const float edge = 1 - SmoothStep(48, 63, r * 26);
        canvas.Blend(x, y, {1, 1, 1, 1}, std::exp(-r * r) * edge);
    });
    return canvas;
}

Canvas Plate() {
    constexpr int size = 96;
    Canvas canvas(size, size);
    const Colour fill{0.15f, 0.14f, 0.19f, 0.92f};
    const Colour rim{0.95f, 0.88f, 0.72f, 1};
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = FromCentre(pixel, size);
        const float d = RoundedBoxDistance(p, {46, 46}, 18);
        canvas.Blend(x, y, rim, Coverage(d));
        // The rim stays inside the 24-pixel borders, so it keeps its width at any drawn size.
        canvas.Blend(x, y, fill, Coverage(d + 3));
        canvas.AddLight(x, y, {1, 1, 1, 1}, 0.05f * Coverage(d + 5) * (1 - SmoothStep(-46, -20, p.y)));
    });
    return canvas;
}

}  // namespace Ombrel::Bake
