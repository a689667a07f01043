#include "tools/bake/hud_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "tools/bake/sprites.h"

namespace Ombrel::Bake {

namespace {

using Engine::Pi;
constexpr Colour White{1, 1, 1, 1};
constexpr Colour Rim{0.95f, 0.88f, 0.72f, 1};
constexpr Colour Panel{0.12f, 0.11f, 0.16f, 0.94f};

Vec2 Centred(Vec2 pixel, int width, int height) {
    return pixel - Vec2{width / 2.0f, height / 2.0f};
}

// Distance to a segment from a to b (a stroke of zero width).
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float t = Clamp01((ap.x * ab.x + ap.y * ab.y) / std::max(ab.x * ab.x + ab.y * ab.y, 1e-6f));
    return Length(ap - ab * t);
}

// A framed, rounded panel: a light rim inside the sliced border, a translucent fill and a soft
// sheen across the top, so it keeps its rim at any drawn size.
Canvas Framed(int width, int height, float corner, Colour fill, Colour rim, float rimWidth) {
    Canvas canvas(width, height);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, width, height);
        const float d = RoundedBoxDistance(p, {width / 2.0f - 2, height / 2.0f - 2}, corner);
        canvas.Blend(x, y, rim, Coverage(d));
        canvas.Blend(x, y, fill, Coverage(d + rimWidth));
        const float sheen = 1 - SmoothStep(-height / 2.0f, 0, p.y);
        canvas.AddLight(x, y, White, 0.06f * sheen * Coverage(d + rimWidth + 1));
    });
    return canvas;
}

// A bar's fill: shaded top to bottom; the boss's carries dark notches (hatching), the player's a
// bright line along its top, so the two bars differ in pattern as well as colour.
Canvas BarFill(Colour colour, bool hatched) {
    constexpr int w = 64, h = 32;
    Canvas canvas(w, h);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, w, h);
        const float d = RoundedBoxDistance(p, {w / 2.0f - 1, h / 2.0f - 1}, 10);
        Colour body = Lighten(colour, 0.3f - 0.6f * Clamp01(pixel.y / h));
        if (hatched && std::fmod(pixel.x + pixel.y + 64, 12.0f) < 4) body = Lighten(body, -0.35f);
        if (!hatched && pixel.y < 7) body = Lighten(body, 0.55f);
        canvas.Blend(x, y, body, Coverage(d));
    });
    return canvas;
}

// A pool vessel's plate: a dark disc in a rim of the pool's accent with the pool's own stone
// silhouette engraved at its centre. Idle is dim; charging lights the rim; ready fills the
// silhouette and adds a halo.
Canvas VesselPlate(int type, int state) {
    constexpr int size = 160;
    const Colour accent = StoneLooks[static_cast<std::size_t>(type)].Accent;
    const float light = state == 0 ? -0.45f : state == 1 ? 0 : 0.35f;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float r = Length(p);
        const float disc = CircleDistance(p, 70);
        if (state == 2)
            canvas.AddLight(x, y, Lighten(accent, 0.4f), 0.5f * std::exp(-std::max(r - 66, 0.0f) / 5));
        canvas.Blend(x, y, Lighten(accent, light), Coverage(disc));
        canvas.Blend(x, y, {0.08f, 0.07f, 0.11f, 0.9f}, Coverage(disc + (state == 0 ? 4 : 7)));
        const float emblem = StoneDistance(type, p, 0.62f);
        const float outline = std::fabs(emblem) - (state == 0 ? 1.2f : 2.2f);
        canvas.Blend(x, y, Lighten(accent, light + 0.2f), (state == 0 ? 0.55f : 0.9f) * Coverage(outline));
        if (state == 2) canvas.Blend(x, y, Lighten(accent, 0.1f), 0.55f * Coverage(emblem + 2));
    });
    return canvas;
}

// White, for a radial fill tinted by the pool's accent: a disc with a soft edge and a brighter core.
Canvas VesselFill() {
    constexpr int size = 160;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float r = Length(Centred(pixel, size, size));
        canvas.Blend(x, y, White, (0.7f + 0.3f * (1 - SmoothStep(0, 60, r))) * Coverage(r - 62));
    });
    return canvas;
}

// The attack orb's face: a shaded orb in its energy's colour with the emblem of what it holds (a
// blade for physical, a star for mana, a rhombus for resonance, both marks for a mixture); standby
// is a grey hollow ring.
enum class Face { Standby, Physical, Mana, Resonance, ManaResonance };

Canvas OrbFace(Face face) {
    constexpr int size = 160;
    const Colour colour = face == Face::Standby     ? Colour{0.55f, 0.55f, 0.6f, 1}
                          : face == Face::Physical  ? StoneLooks[0].Accent
                          : face == Face::Mana      ? StoneLooks[3].Accent
                          : face == Face::Resonance ? StoneLooks[4].Accent
                                                    : Mix(StoneLooks[3].Accent, StoneLooks[4].Accent, 0.5f);
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float d = CircleDistance(p, 66);
        if (face == Face::Standby) {
            canvas.Blend(x, y, colour, 0.8f * Coverage(std::fabs(d + 5) - 4));
            return;
        }
        Colour body = Lighten(colour, 0.25f - 0.5f * Clamp01(0.5f + p.y / size));
        body = Lighten(body, 0.5f * (1 - SmoothStep(0, 26, Length(p - Vec2{-20, -24}))));
        canvas.Blend(x, y, Lighten(colour, -0.55f), Coverage(d));
        canvas.Blend(x, y, body, Coverage(d + 4));
        float emblem = 1e9f;
        if (face == Face::Physical) emblem = TriangleDistance(p + Vec2{0, -6}, 30);
        if (face == Face::Mana) emblem = StarDistance(p, 5, 32, 0.5f);
        if (face == Face::Resonance) emblem = RhombusDistance(p, {22, 32});
        if (face == Face::ManaResonance)
            emblem = std::min(StarDistance(p + Vec2{18, 0}, 5, 22, 0.5f),
                              RhombusDistance(p - Vec2{20, 0}, {14, 22}));
        canvas.Blend(x, y, White, 0.9f * Coverage(emblem));
    });
    return canvas;
}

// A four-pointed glint.
Canvas Spark() {
    constexpr int size = 32;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float star = StarDistance(p, 4, 15, 0.22f);
        canvas.Blend(x, y, White, Coverage(star));
        canvas.AddLight(x, y, White, 0.6f * std::exp(-Length(p) / 4));
    });
    return canvas;
}

// A burst of light: a bright core, a soft halo and `rays` thin rays, faded before the edge.
Canvas Burst(int size, int rays) {
    Canvas canvas(size, size);
    const float half = size / 2.0f;
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float r = Length(p) / half;
        const float angle = std::atan2(p.y, p.x);
        const float ray =
            std::pow(std::fabs(std::cos(angle * rays / 2.0f)), 24.0f) * (1 - SmoothStep(0.1f, 0.95f, r));
        const float halo = std::exp(-r * r * 9) + 0.25f * std::exp(-r * r * 2.5f);
        canvas.Blend(x, y, White, Clamp01(halo + 0.6f * ray) * (1 - SmoothStep(0.85f, 1, r)));
    });
    return canvas;
}

// The boss cast's runes, white line drawings on a 128² sprite, one per affliction family: a claw of
// three slashes (threat), a star (arcane), three joined spores (infection), a six-armed crystal
// (frost), a broken ring round a hollow (void), a downward chevron over a cracked bar (weaken), a drop
// falling into a bowl (drain). Lit is bolder and haloed.
enum class Rune { Physical, Arcane, Infection, Frost, Void, Weaken, Drain };

float RuneDistance(Rune rune, Vec2 p) {
    switch (rune) {
        case Rune::Physical: {
            float d = 1e9f;
            for (int i = -1; i <= 1; ++i)
                d = std::min(d, SegmentDistance(p, {-22.0f + 18 * i, -36}, {18.0f + 18 * i, 36}));
            return d;
        }
        case Rune::Arcane:
            return std::fabs(StarDistance(p, 5, 46, 0.45f));
        case Rune::Infection: {
            float d = std::fabs(CircleDistance(p, 12));
            for (int i = 0; i < 3; ++i) {
                const float a = 2 * Pi * i / 3 - Pi / 2;
                const Vec2 c{32 * std::cos(a), 32 * std::sin(a)};
                d = std::min(
                    {d, std::fabs(CircleDistance(p - c, 13)), SegmentDistance(p, c * 0.4f, c * 0.62f)});
            }
            return d;
        }
        case Rune::Frost: {
            float d = 1e9f;
            for (int i = 0; i < 6; ++i) {
                const float a = Pi * i / 3;
                const Vec2 tip{46 * std::cos(a), 46 * std::sin(a)};
                const Vec2 mid = tip * 0.6f;
                d = std::min({d, SegmentDistance(p, {0, 0}, tip),
                              SegmentDistance(p, mid, mid + Rotate(tip * 0.3f, 0.8f)),
                              SegmentDistance(p, mid, mid + Rotate(tip * 0.3f, -0.8f))});
            }
            return d;
        }
        case Rune::Void: {
            const float ring = std::fabs(CircleDistance(p, 40));
            const float gap = std::fabs(std::atan2(p.y, p.x) + Pi / 2) < 0.45f ? 1e9f : ring;
            return std::min(gap, std::fabs(CircleDistance(p, 10)));
        }
        case Rune::Weaken:
            return std::min({SegmentDistance(p, {-36, -22}, {0, 10}), SegmentDistance(p, {0, 10}, {36, -22}),
                             SegmentDistance(p, {-38, 30}, {-6, 30}), SegmentDistance(p, {6, 30}, {38, 30})});
        case Rune::Drain: {
            const float drop = std::fabs(
                std::min(CircleDistance(p - Vec2{0, -4}, 16), TriangleDistance(p - Vec2{0, -22}, 18)));
            const float bowl = p.y > 24 ? std::fabs(CircleDistance(p, 42)) : 1e9f;
            return std::min(drop, bowl);
        }
    }
    return 1e9f;
}

Canvas CastRune(Rune rune, bool lit, int size = 128) {
    Canvas canvas(size, size);
    const float scale = size / 128.0f;
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float d = RuneDistance(rune, Centred(pixel, size, size) * (1 / scale)) * scale;
        if (lit) canvas.AddLight(x, y, White, 0.45f * std::exp(-std::max(d, 0.0f) / 7));
        canvas.Blend(x, y, White, (lit ? 1.0f : 0.78f) * Coverage(d - (lit ? 5.0f : 3.2f)));
    });
    return canvas;
}

// A strike's streak: long, tapered to points at both ends, with a hot core line.
Canvas Streak() {
    constexpr int w = 256, h = 32;
    Canvas canvas(w, h);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, w, h);
        const float along = 1 - std::fabs(p.x) / (w / 2.0f);
        const float thickness = (h / 2.0f - 2) * std::sqrt(Clamp01(along));
        const float d = std::fabs(p.y) - thickness;
        canvas.Blend(x, y, White, 0.75f * Coverage(d));
        canvas.AddLight(x, y, White, 0.5f * Coverage(std::fabs(p.y) - 0.3f * thickness));
    });
    return canvas;
}

// A strike's charge: a hot white core inside a bright rim.
Canvas StrikeOrb() {
    constexpr int size = 96;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const float r = Length(Centred(pixel, size, size));
        canvas.Blend(x, y, {1, 1, 1, 0.85f}, Coverage(r - 40));
        canvas.AddLight(x, y, White, 0.7f * (1 - SmoothStep(0, 26, r)));
    });
    return canvas;
}

// A button: a raised plate (bright rim, lit top); pressed, sunk (dim rim, darker, lit bottom).
Canvas ButtonPiece(bool pressed) {
    constexpr int size = 96;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float d = RoundedBoxDistance(p, {45, 45}, 20);
        canvas.Blend(x, y, pressed ? Lighten(Rim, -0.35f) : Rim, Coverage(d));
        canvas.Blend(x, y, pressed ? Colour{0.09f, 0.08f, 0.12f, 0.96f} : Colour{0.2f, 0.18f, 0.26f, 0.95f},
                     Coverage(d + (pressed ? 3.0f : 4.0f)));
        const float lit = pressed ? SmoothStep(10, 44, p.y) : 1 - SmoothStep(-44, -10, p.y);
        canvas.AddLight(x, y, White, 0.12f * lit * Coverage(d + 6));
    });
    return canvas;
}

// A skill path's emblem: its pool's stone silhouette, lit in the pool's accent, on a dark medallion
// ringed in the accent; drawn whole on the skill tree's tabs and cards, and greyed by tint when locked.
Canvas PathEmblem(int type) {
    constexpr int size = 128;
    const Colour accent = StoneLooks[static_cast<std::size_t>(type)].Accent;
    Canvas canvas(size, size);
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        const Vec2 p = Centred(pixel, size, size);
        const float disc = CircleDistance(p, 60);
        canvas.Blend(x, y, Lighten(accent, 0.15f), Coverage(disc));
        canvas.Blend(x, y, {0.09f, 0.08f, 0.12f, 1}, Coverage(disc + 5));
        const float stone = StoneDistance(type, p, 0.7f);
        Colour body = Lighten(accent, 0.3f - 0.5f * Clamp01(0.5f + p.y / size));
        body = Lighten(body, 0.4f * (1 - SmoothStep(0, 16, Length(p - Vec2{-12, -16}))));
        canvas.Blend(x, y, Lighten(accent, -0.5f), Coverage(stone));
        canvas.Blend(x, y, body, Coverage(stone + 3));
    });
    return canvas;
}

// The large framed button, in pieces a ButtonArt lays out: rounded end caps, a strip that stretches and
// a middle ornament, all 160 pixels high. Each piece is cut from one long frame (a bright rim, a gold
// inner line, a dark fill lit from the top), so the pieces meet without a seam.
enum class FramePart { LeftCap, RightCap, Strip, Middle };
constexpr int FrameHeight = 160;

Canvas FramePiece(FramePart part, int width) {
    Canvas canvas(width, FrameHeight);
    const Colour gold{0.91f, 0.77f, 0.42f, 1};
    canvas.ForEach([&](int x, int y, Vec2 pixel) {
        // Across the frame: the left cap's own pixels, mirrored for the right one; the strip and the
        // middle lie far from either end.
        const float along = part == FramePart::RightCap  ? width - pixel.x
                            : part == FramePart::LeftCap ? pixel.x
                                                         : 1000 + pixel.x;
        const Vec2 p{along - 2000, pixel.y - FrameHeight / 2.0f};
        const float d = RoundedBoxDistance(p, {1996, FrameHeight / 2.0f - 6}, 46);
        canvas.Blend(x, y, Rim, Coverage(d));
        canvas.Blend(x, y, {0.17f, 0.15f, 0.22f, 0.96f}, Coverage(d + 5));
        canvas.Blend(x, y, gold, 0.8f * Coverage(std::fabs(d + 14) - 1.2f));
        canvas.AddLight(x, y, White, 0.1f * (1 - SmoothStep(-70, 0, p.y)) * Coverage(d + 16));
        if (part == FramePart::Middle) {
            // A small diamond on the top and on the bottom rim.
            const Vec2 m{pixel.x - width / 2.0f, 0};
            for (float rim : {-FrameHeight / 2.0f + 14, FrameHeight / 2.0f - 14}) {
                const float diamond = RhombusDistance(Vec2{m.x, p.y - rim}, {12, 9});
                canvas.Blend(x, y, gold, Coverage(diamond));
            }
        }
    });
    return canvas;
}

std::vector<HudSprite> Make() {
    std::vector<HudSprite> sprites{
        {"hud_bar_frame.png", 64, 32, 14,
         [] {
             return Framed(64, 32, 12, {0.05f, 0.04f, 0.07f, 0.85f}, Rim, 3);
         }},
        {"hud_bar_fill_boss.png", 64, 32, 12,
         [] {
             return BarFill({0.86f, 0.18f, 0.24f, 1}, true);
         }},
        {"hud_bar_fill_player.png", 64, 32, 12,
         [] {
             return BarFill({0.3f, 0.82f, 0.55f, 1}, false);
         }},
        {"hud_base_panel.png", 128, 128, 40, [] { return Framed(128, 128, 36, Panel, Rim, 3); }},
        {"vessel_fill.png", 160, 160, 0, VesselFill},
        {"orb_standby.png", 160, 160, 0, [] { return OrbFace(Face::Standby); }},
        {"orb_physical.png", 160, 160, 0, [] { return OrbFace(Face::Physical); }},
        {"orb_mana.png", 160, 160, 0, [] { return OrbFace(Face::Mana); }},
        {"orb_resonance.png", 160, 160, 0, [] { return OrbFace(Face::Resonance); }},
        {"orb_mana_resonance.png", 160, 160, 0, [] { return OrbFace(Face::ManaResonance); }},
        {"spark.png", 32, 32, 0, Spark},
        {"orb_flash.png", 256, 256, 0, [] { return Burst(256, 8); }},
        {"drain_rune.png", 96, 96, 0, [] { return CastRune(Rune::Drain, true, 96); }},
        {"strike_glow.png", 128, 128, 0, [] { return Burst(128, 0); }},
        {"strike_orb.png", 96, 96, 0, StrikeOrb},
        {"strike_streak.png", 256, 32, 0, Streak},
        {"strike_flash.png", 256, 256, 0, [] { return Burst(256, 12); }},
        {"button.png", 96, 96, 32, [] { return ButtonPiece(false); }},
        {"button_pressed.png", 96, 96, 32, [] { return ButtonPiece(true); }},
        {"frame_cap_left.png", 120, FrameHeight, 0, [] { return FramePiece(FramePart::LeftCap, 120); }},
        {"frame_cap_right.png", 120, FrameHeight, 0, [] { return FramePiece(FramePart::RightCap, 120); }},
        {"frame_strip.png", 16, FrameHeight, 0, [] { return FramePiece(FramePart::Strip, 16); }},
        {"frame_mid.png", 41, FrameHeight, 0, [] { return FramePiece(FramePart::Middle, 41); }},
    };
    for (int type = 0; type < static_cast<int>(StoneLooks.size()); ++type)
        sprites.push_back({"emblem_" + std::string(StoneLooks[static_cast<std::size_t>(type)].Name) + ".png",
                           128, 128, 0, [=] { return PathEmblem(type); }});
    const char* const states[] = {"idle", "charging", "ready"};
    for (int type = 0; type < static_cast<int>(StoneLooks.size()); ++type)
        for (int state = 0; state < 3; ++state)
            sprites.push_back({"vessel_" + std::string(StoneLooks[static_cast<std::size_t>(type)].Name) +
                                   "_" + states[state] + ".png",
                               160, 160, 0, [=] { return VesselPlate(type, state); }});
    const char* const runes[] = {"physical", "arcane", "infection", "frost", "void", "weaken", "drain"};
    for (int rune = 0; rune < 7; ++rune)
        for (bool lit : {false, true})
            sprites.push_back({std::string("cast_") + runes[rune] + (lit ? "_lit" : "") + ".png", 128, 128, 0,
                               [=] { return CastRune(static_cast<Rune>(rune), lit); }});
    return sprites;
}

}  // namespace

const std::vector<HudSprite>& HudSprites() {
    static const std::vector<HudSprite> sprites = Make();
    return sprites;
}

}  // namespace Ombrel::Bake
