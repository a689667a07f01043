#include "tools/bake/board_fx_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"

namespace Ombrel::Bake {

namespace {

using Engine::Pi;
constexpr int RingPixels = 128;
// The band where the charging sparks land: 0.36 of the ring's height from its centre.
constexpr float Band = 0.36f * RingPixels;
const Colour White{1, 1, 1, 1};

Vec2 Centred(Vec2 pixel, int width, int height) {
    return pixel - Vec2{width / 2.0f, height / 2.0f};
}

// The angle of p clockwise from the top, 0..1.
float Turn(Vec2 p) {
    const float a = std::atan2(p.x, -p.y) / (2 * Pi);
    return a < 0 ? a + 1 : a;
}

// The three ring kinds differ in outline: a physical ring is a heavy notched band, an arcane ring
// a thin band with four diamond studs, an infection ring a band with thorns along its outer edge.
enum class RingKind { Physical, Arcane, Infection };

float RingShape(RingKind kind, Vec2 p) {
    const float r = Length(p);
    switch (kind) {
        case RingKind::Physical: {
            const float band = std::fabs(r - Band) - 7;
            // Twelve notches cut across the band, like a clock's hours.
            const float notch =
                std::fabs(std::fmod(Turn(p) * 12 + 0.5f, 1.0f) - 0.5f) * 2 * Pi * r / 12 - 1.5f;
            return std::max(band, -notch);
        }
        case RingKind::Arcane: {
            float d = std::fabs(r - Band) - 3;
            for (int i = 0; i < 4; ++i) {
                const Vec2 at = Rotate({0, -Band}, Pi / 2 * static_cast<float>(i));
                d = std::min(d, RhombusDistance(p - at, {7, 11}));
            }
            return d;
        }
        case RingKind::Infection: {
            const float wobble = 2.5f * std::sin(Turn(p) * 2 * Pi * 9);
            const float band = std::fabs(r - Band - wobble * 0.4f) - 5;
            // Thorns on the outer edge.
            const float spikes = std::pow(std::fabs(std::sin(Turn(p) * Pi * 16)), 8.0f);
            const float thorn = r - (Band + 5 + 9 * spikes);
            return std::min(band, std::max(thorn, Band - r));
        }
    }
    return 1;
}

// The empty ring is a dim grey under the sweep; the full one bright white with a soft glow.
Canvas RingSprite(RingKind kind, bool full) {
    Canvas canvas(RingPixels, RingPixels);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, RingPixels, RingPixels);
        const float d = RingShape(kind, p);
        if (full) {
            canvas.Blend(x, y, White, 0.35f * std::exp(-std::max(d, 0.0f) / 4));
            canvas.Blend(x, y, White, Coverage(d));
        } else {
            canvas.Blend(x, y, {0.55f, 0.55f, 0.6f, 1}, 0.6f * Coverage(d));
            canvas.Blend(x, y, {0.1f, 0.1f, 0.12f, 1}, 0.5f * Coverage(std::fabs(d + 1.5f) - 1));
        }
    });
    return canvas;
}

// A dark hexagonal token with a light rim, for the gold digit.
Canvas Chip() {
    constexpr int size = 64;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float d = PolygonDistance(Centred(pixel, size, size), 6, 30);
        canvas.Blend(x, y, {0.93f, 0.85f, 0.65f, 1}, Coverage(d));
        canvas.Blend(x, y, {0.11f, 0.09f, 0.13f, 0.95f}, Coverage(d + 3));
    });
    return canvas;
}

// Rot: blotches eating the stone; bound, the blotches burn with a bright rim.
Canvas Rot(bool bound) {
    Canvas canvas(RingPixels, RingPixels);
    const Vec2 blots[] = {{-18, -14}, {16, -20}, {22, 12}, {-10, 20}, {2, 0}, {-28, 6}};
    const float radii[] = {15, 11, 14, 12, 10, 8};
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, RingPixels, RingPixels);
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) d = std::min(d, CircleDistance(p - blots[i], radii[i]));
        const Colour rot{0.42f, 0.55f, 0.24f, 0.9f};
        canvas.Blend(x, y, rot, Coverage(d));
        // Pits inside the blotches.
        canvas.Blend(x, y, {0.12f, 0.16f, 0.06f, 1}, 0.6f * Coverage(d + 5));
        if (bound) canvas.Blend(x, y, {1, 0.95f, 0.7f, 1}, Coverage(std::fabs(d) - 1.8f));
    });
    return canvas;
}

// A six-armed ice crystal, each arm with two side branches.
Canvas Frost() {
    Canvas canvas(RingPixels, RingPixels);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, RingPixels, RingPixels);
        float d = PolygonDistance(p, 6, 12);
        for (int arm = 0; arm < 6; ++arm) {
            const Vec2 q = Rotate(p, -Pi / 3 * static_cast<float>(arm));
            // The arm along -y, then branches at 60 degrees from it.
            d = std::min(d, RoundedBoxDistance(q - Vec2{0, -28}, {3, 26}, 2));
            for (float at : {-22.0f, -38.0f}) {
                for (float side : {-1.0f, 1.0f}) {
                    const Vec2 b = Rotate(q - Vec2{0, at}, side * Pi / 3);
                    d = std::min(d, RoundedBoxDistance(b - Vec2{0, -7}, {2, 8}, 1.5f));
                }
            }
        }
        canvas.Blend(x, y, White, 0.3f * std::exp(-std::max(d, 0.0f) / 3));
        canvas.Blend(x, y, {0.85f, 0.95f, 1, 1}, Coverage(d));
    });
    return canvas;
}

// A torn cell: a dark hole ringed by bright spiral arms that the renderer spins.
Canvas Void() {
    Canvas canvas(RingPixels, RingPixels);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, RingPixels, RingPixels);
        const float r = Length(p);
        const float a = std::atan2(p.y, p.x);
        const float spiral = 0.5f + 0.5f * std::cos(3 * a + r * 0.18f);
        const float ring = std::exp(-std::pow((r - 30) / 16, 2.0f));
        const float fade = 1 - SmoothStep(50, 62, r);
        canvas.Blend(x, y, White, Clamp01(std::pow(spiral, 3.0f) * ring * 1.4f) * fade);
        canvas.Blend(x, y, {0.02f, 0, 0.05f, 1}, Coverage(r - 16) * 0.95f);
    });
    return canvas;
}

// Shards: small angular fragments at 32 pixels, meant to be drawn at 32 pixels a unit (about one
// world unit across), each its own outline.
Canvas Shard(int kind) {
    constexpr int size = 32;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        float d = 0;
        switch (kind) {
            case 0:
                d = TriangleDistance(p, 13);
                break;
            case 1:
                d = RhombusDistance(p, {6, 14});
                break;
            case 2:
                d = RhombusDistance(Rotate(p, 0.6f), {3, 14});
                break;
            default:
                d = std::max(TriangleDistance(Rotate(p, Pi), 14), -CircleDistance(p - Vec2{0, -12}, 7));
                break;
        }
        canvas.Blend(x, y, White, Coverage(d));
        // A light facet on one side.
        canvas.Blend(x, y, {0.7f, 0.7f, 0.75f, 1}, 0.45f * Coverage(d) * (p.x > 0 ? 1.0f : 0.0f));
    });
    return canvas;
}

// The detonation flash: a hot white core with a soft halo and four faint rays.
Canvas Flash() {
    Canvas canvas(RingPixels, RingPixels);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, RingPixels, RingPixels);
        const float r = Length(p) / 64;
        const float a = std::atan2(p.y, p.x);
        const float rays = std::pow(std::fabs(std::cos(2 * a)), 24.0f) * (1 - r);
        const float fade = 1 - SmoothStep(0.8f, 1, r);
        canvas.Blend(x, y, White, Clamp01((std::exp(-r * r * 9) + 0.5f * rays) * fade));
    });
    return canvas;
}

// The line burst's beam: a bar with a bright core, fading along its length and across it.
Canvas Beam() {
    constexpr int width = 128, height = 32;
    Canvas canvas(width, height);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, width, height);
        const float across = std::exp(-std::pow(p.y / 6, 2.0f)) + 0.6f * std::exp(-std::pow(p.y / 2, 2.0f));
        const float along = 1 - SmoothStep(48, 64, std::fabs(p.x));
        canvas.Blend(x, y, White, Clamp01(across * along));
    });
    return canvas;
}

// The weave thread's segment: a soft horizontal streak with a bright spine.
Canvas ThreadStreak() {
    constexpr int width = 64, height = 16;
    Canvas canvas(width, height);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, width, height);
        const float across =
            0.55f * std::exp(-std::pow(p.y / 4, 2.0f)) + 0.45f * std::exp(-std::pow(p.y / 1.5f, 2.0f));
        const float ends = 1 - SmoothStep(26, 32, std::fabs(p.x));
        canvas.Blend(x, y, White, Clamp01(across * ends * 1.2f));
    });
    return canvas;
}

// A mote: a small dot with a hard centre.
Canvas MoteDot() {
    constexpr int size = 32;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float r = Length(Centred(pixel, size, size));
        canvas.Blend(x, y, White,
                     Clamp01(Coverage(r - 5) + 0.6f * std::exp(-r * r / 60)) * (1 - SmoothStep(12, 16, r)));
    });
    return canvas;
}

// The bound cell's aura: a soft ring of light, brightest halfway out, empty at the very edge.
Canvas Aura() {
    Canvas canvas(RingPixels, RingPixels);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float r = Length(Centred(pixel, RingPixels, RingPixels));
        canvas.Blend(x, y, White,
                     (0.7f * std::exp(-std::pow((r - 34) / 14, 2.0f)) + 0.3f * std::exp(-r * r / 900)) *
                         (1 - SmoothStep(52, 63, r)));
    });
    return canvas;
}

}  // namespace

std::vector<BoardFxSprite> BoardFxSprites() {
    std::vector<BoardFxSprite> sprites;
    const std::pair<const char*, RingKind> rings[] = {
        {"physical", RingKind::Physical}, {"arcane", RingKind::Arcane}, {"infection", RingKind::Infection}};
    for (const auto& [name, kind] : rings) {
        const RingKind k = kind;
        sprites.push_back({std::string("ring_") + name + "_empty.png", RingPixels, RingPixels,
                           [k] { return RingSprite(k, false); }});
        sprites.push_back({std::string("ring_") + name + "_full.png", RingPixels, RingPixels,
                           [k] { return RingSprite(k, true); }});
    }
    sprites.push_back({"chip.png", 64, 64, Chip});
    sprites.push_back({"rot.png", RingPixels, RingPixels, [] { return Rot(false); }});
    sprites.push_back({"rot_bound.png", RingPixels, RingPixels, [] { return Rot(true); }});
    sprites.push_back({"frost.png", RingPixels, RingPixels, Frost});
    sprites.push_back({"void.png", RingPixels, RingPixels, Void});
    for (int kind = 0; kind < 4; ++kind) {
        sprites.push_back({"shard_" + std::to_string(kind) + ".png", 32, 32, [kind] { return Shard(kind); }});
    }
    sprites.push_back({"flash.png", RingPixels, RingPixels, Flash});
    sprites.push_back({"beam.png", 128, 32, Beam});
    sprites.push_back({"thread.png", 64, 16, ThreadStreak});
    sprites.push_back({"mote.png", 32, 32, MoteDot});
    sprites.push_back({"aura.png", RingPixels, RingPixels, Aura});
    return sprites;
}

}  // namespace Ombrel::Bake
