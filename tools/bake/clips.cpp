#include "tools/bake/clips.h"

#include <algorithm>
#include <cmath>

#include "game/hud/boss_names.h"
#include "tools/bake/sprites.h"
#include "tools/bake/webm_writer.h"

namespace Ombrel::Bake {

const std::array<BossArt, 5> Bosses{{
    {Game::BossNames[0], 0.11f, 6, 3},
    {Game::BossNames[1], 0.97f, 3, 4},
    {Game::BossNames[2], 0.30f, 5, 5},
    {Game::BossNames[3], 0.52f, 4, 4},
    {Game::BossNames[4], 0.78f, -7, 6},
}};

namespace {

using Engine::Pi;
constexpr int BossClipSize = 256;
constexpr int ClipRate = 15;

// Where the boss stands in its square, as shares of the square's side.
constexpr Vec2 BossCentre{0.5f, 0.46f};

// Everything about the boss that moves from frame to frame.
struct Pose {
    float BodyAngle = 0;  // radians
    float BodyScale = 1;
    float Aura = 0.5f;     // 0..~1.3, the rim's glow
    float PupilAngle = 0;  // radians
    float PupilReach = 1;  // share of the pupil's full wander
    float MoteRadius = 0.33f;
    float MoteAngle = 0;
    float Flash = 0;        // 0..1, a white flash over everything
    float RingRadius = -1;  // share of the side; below 0 = no shock ring
    float RingAlpha = 0;
    float Presence = 1;  // 0..1: how much of the boss is there (it fades in and out)
    float Blink = 0;     // 0..1: how far the eye is shut
    Vec2 Offset{};       // shares of the side: a recoil
};

Pose LoopPose(const BossArt& boss, int frame, int frames) {
    // Every motion turns a whole number of times per loop, so the last frame leads into the first.
    const float phase = float(frame) / frames;
    const int symmetry = std::abs(boss.Sides);
    Pose pose;
    pose.BodyAngle = 2 * Pi / symmetry * phase;
    pose.Aura = 0.5f + 0.5f * std::sin(4 * Pi * phase);
    pose.PupilAngle = 2 * Pi * phase;
    pose.MoteAngle = 2 * Pi * phase;
    return pose;
}

Pose AttackPose(const BossArt& boss, int frame, int frames) {
    // Gathers (motes drawn in, glow rising), strikes (a flash and a shock ring at 57 %), then settles back
    // into the loop's first pose on the last frame.
    const float t = float(frame) / std::max(frames - 1, 1);
    const float charge = t < 0.55f ? SmoothStep(0, 0.55f, t) : 1 - SmoothStep(0.57f, 1, t);
    const int symmetry = std::abs(boss.Sides);
    Pose pose;
    pose.BodyAngle = 2 * Pi / symmetry * 2 * SmoothStep(0, 1, t);
    pose.MoteAngle = 2 * Pi * 2 * SmoothStep(0, 1, t);
    pose.Aura = 0.5f + 0.8f * charge;
    pose.PupilAngle = 2 * Pi * t;
    pose.PupilReach = 1 - charge;
    pose.MoteRadius = 0.33f - 0.2f * charge;
    pose.Flash = std::exp(-std::pow((t - 0.57f) / 0.035f, 2.0f));
    pose.BodyScale = 1 + 0.12f * charge + 0.15f * pose.Flash;
    if (t >= 0.55f && t <= 0.88f) {
        const float ring = (t - 0.55f) / 0.33f;
        pose.RingRadius = 0.12f + 0.8f * ring;
        pose.RingAlpha = 1 - ring;
    }
    return pose;
}

// A variation of the idle loop: a blink or two while the eye looks aside and the motes breathe out. It
// starts and ends in the loop's first pose, where it is cut in and out.
Pose IdlePose(int frame, int frames) {
    const float t = float(frame) / std::max(frames - 1, 1);
    Pose pose;
    pose.Blink = std::max(std::exp(-std::pow((t - 0.3f) / 0.05f, 2.0f)),
                          std::exp(-std::pow((t - 0.62f) / 0.05f, 2.0f)));
    pose.PupilAngle = Pi;
    pose.PupilReach = std::sin(Pi * t);
    pose.MoteRadius = 0.33f + 0.07f * std::sin(Pi * t);
    pose.BodyAngle = 0.12f * std::sin(2 * Pi * t);
    return pose;
}

// The other variation: the body turns one step of its symmetry while the aura swells once.
Pose IdleAltPose(const BossArt& boss, int frame, int frames) {
    const float t = float(frame) / std::max(frames - 1, 1);
    Pose pose;
    pose.BodyAngle = 2 * Pi / std::abs(boss.Sides) * SmoothStep(0, 1, t);
    pose.Aura = 0.5f + 0.5f * std::sin(Pi * t);
    pose.PupilAngle = 4 * Pi * t;
    pose.MoteAngle = 2 * Pi / boss.Motes * SmoothStep(0, 1, t);
    return pose;
}

// After a blow lands: a recoil that shakes out and settles into the loop's first pose.
Pose RecoveryPose(int frame, int frames) {
    const float t = float(frame) / std::max(frames - 1, 1);
    const float shake = (1 - SmoothStep(0, 1, t)) * std::sin(6 * Pi * t);
    Pose pose;
    pose.Offset = {0.03f * shake, -0.015f * shake};
    pose.BodyScale = 1 - 0.08f * (1 - SmoothStep(0, 1, t)) * std::sin(Pi * t);
    pose.Aura = 0.5f + 0.6f * std::sin(Pi * t);
    pose.MoteRadius = 0.33f + 0.1f * std::sin(Pi * t);
    return pose;
}

// The boss arriving (gathering out of the dark into the loop's first pose) or falling (bursting and
// fading out of its first pose, leaving the empty scene).
Pose ArrivalPose(int frame, int frames, bool falling) {
    float t = float(frame) / std::max(frames - 1, 1);
    if (falling) t = 1 - t;  // the fall is the arrival run backwards, with its own burst
    Pose pose;
    pose.Presence = SmoothStep(0, 0.7f, t);
    pose.BodyScale = 0.6f + 0.4f * SmoothStep(0, 0.8f, t);
    pose.MoteRadius = 0.33f * SmoothStep(0.1f, 1, t);
    pose.MoteAngle = -2 * Pi * (1 - SmoothStep(0, 1, t));
    pose.Flash = std::exp(-std::pow((t - 0.72f) / 0.05f, 2.0f));
    if (t > 0.6f && t < 0.95f) {
        const float ring = (t - 0.6f) / 0.35f;
        pose.RingRadius = falling ? 0.9f - 0.75f * ring : 0.15f + 0.75f * ring;
        pose.RingAlpha = (falling ? ring : 1 - ring) * 0.8f;
    }
    return pose;
}

float BodyDistance(const BossArt& boss, Vec2 p, float radius) {
    return boss.Sides > 0 ? PolygonDistance(p, boss.Sides, radius)
                          : StarDistance(p, -boss.Sides, radius, 0.62f);
}

// The boss's scene behind it: a dusky sky in its hue over a dark floor with a glowing horizon. `unit` is
// the width of the square the boss stands in; the picture may run below it (the portrait still).
void PaintBackground(Canvas& canvas, float hue, float saturation) {
    const float unit = float(canvas.Width());
    for (int y = 0; y < canvas.Height(); ++y) {
        const float v = (y + 0.5f) / unit;
        const float sky = Clamp01(v / 0.75f);
        Colour row = Mix(Hsv(hue, saturation * 0.6f, 0.24f), Hsv(hue + 0.06f, saturation * 0.5f, 0.07f), sky);
        if (v > 0.75f)
            row = Mix(Hsv(hue, saturation * 0.4f, 0.09f), Hsv(hue, saturation * 0.3f, 0.03f),
                      Clamp01((v - 0.75f) / 1.0f));
        const float horizon = std::exp(-std::pow((v - 0.75f) / 0.06f, 2.0f));
        row = Mix(row, Hsv(hue, saturation * 0.5f, 0.5f), 0.5f * horizon);
        for (int x = 0; x < canvas.Width(); ++x) {
            const float u = (x + 0.5f) / unit - 0.5f;
            // A faint ring on the arena floor, seen at a slant.
            const float floorRing = v > 0.8f ? std::fabs(Length({u * 0.55f, (v - 1.25f)}) - 0.22f) : 1;
            Colour c = Lighten(row, -0.5f * u * u);
            c = Mix(c, Hsv(hue, saturation * 0.4f, 0.35f), 0.6f * Coverage(floorRing * unit - 1));
            canvas.At(x, y) = c;
        }
    }
}

// Calls paint for the pixels within `radius` of centre (all in pixels), so each part of a frame touches
// only the pixels it can change.
template <class Paint>
void ForEachNear(Canvas& canvas, Vec2 centre, float radius, Paint&& paint) {
    const int x0 = std::max(0, int(centre.x - radius)),
              x1 = std::min(canvas.Width(), int(centre.x + radius) + 1);
    const int y0 = std::max(0, int(centre.y - radius)),
              y1 = std::min(canvas.Height(), int(centre.y + radius) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) paint(x, y, Vec2{x + 0.5f, y + 0.5f} - centre);
}

void PaintBoss(Canvas& canvas, const BossArt& boss, const Pose& pose) {
    if (pose.Presence <= 0.002f && pose.Flash <= 0.004f && pose.RingRadius <= 0) return;
    const float unit = float(canvas.Width());
    const Vec2 centre = (BossCentre + pose.Offset) * unit;
    const float radius = 0.17f * unit * pose.BodyScale;
    const float here = pose.Presence;
    const Colour rimColour = Hsv(boss.Hue, 0.45f, 1);
    const Colour bodyColour = Hsv(boss.Hue, 0.7f, 0.16f);

    // The body: a dark shape with a glowing rim and halo.
    ForEachNear(canvas, centre, radius * 1.9f, [&](int x, int y, Vec2 p) {
        const float d = BodyDistance(boss, Rotate(p, -pose.BodyAngle), radius);
        canvas.AddLight(x, y, rimColour,
                        here * 0.55f * pose.Aura * std::exp(-std::max(d, 0.0f) / (0.05f * unit)));
        const Colour body = Lighten(bodyColour, 0.25f * Clamp01(-p.y / radius));
        canvas.Blend(x, y, body, here * Coverage(d + 2.5f));
        canvas.Blend(x, y, rimColour, here * Coverage(std::fabs(d + 1.2f) - 1.2f));
    });

    // The eye, its pupil wandering once round per loop.
    const float eye = 0.062f * unit;
    const Vec2 pupil =
        Vec2{std::cos(pose.PupilAngle), std::sin(pose.PupilAngle)} * (0.028f * unit * pose.PupilReach);
    // A blink squeezes the eye shut from above and below.
    const float open = std::max(1 - pose.Blink, 0.06f);
    ForEachNear(canvas, centre, eye * 2.2f, [&](int x, int y, Vec2 p) {
        const Vec2 squeezed{p.x, p.y / open};
        const float d = CircleDistance(squeezed, eye) * open;
        const float shown = here * Coverage(d);
        canvas.AddLight(x, y, rimColour, here * open * 0.5f * std::exp(-std::max(d, 0.0f) / (0.03f * unit)));
        canvas.Blend(x, y, Hsv(boss.Hue, 0.18f, 1), shown);
        canvas.Blend(x, y, Hsv(boss.Hue, 0.8f, 0.1f),
                     shown * Coverage(CircleDistance(squeezed - pupil, eye * 0.42f) * open));
    });

    // The orbiting motes.
    for (int k = 0; k < boss.Motes; ++k) {
        const float angle = pose.MoteAngle + 2 * Pi * k / boss.Motes;
        const Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle) * 0.8f} * (pose.MoteRadius * unit);
        ForEachNear(canvas, at, 0.06f * unit, [&](int x, int y, Vec2 p) {
            const float r = Length(p);
            canvas.AddLight(x, y, rimColour, here * 0.6f * std::exp(-std::pow(r / (0.025f * unit), 2.0f)));
            canvas.Blend(x, y, {1, 1, 1, 1}, here * Coverage(r - 0.012f * unit));
        });
    }

    if (pose.RingRadius > 0) {
        canvas.ForEach([&](int x, int y, Vec2 pixel) {
            const float d = std::fabs(Length(pixel - centre) - pose.RingRadius * unit) - 3;
            canvas.AddLight(x, y, rimColour,
                            pose.RingAlpha * (0.8f * Coverage(d) + 0.3f * std::exp(-std::max(d, 0.0f) / 8)));
        });
    }
    if (pose.Flash > 0.004f)
        canvas.ForEach([&](int x, int y, Vec2) { canvas.AddLight(x, y, {1, 1, 1, 1}, 0.6f * pose.Flash); });
}

// The title's intro: the five stones gather out of the dark around a growing light, turn once and
// fade into the title.
void PaintIntro(Canvas& canvas, int frame, int frames) {
    const float t = float(frame) / std::max(frames - 1, 1);
    const float fadeIn = SmoothStep(0, 0.2f, t), fadeOut = 1 - SmoothStep(0.85f, 1, t);
    PaintBackground(canvas, 0.72f, 0.6f);
    canvas.ForEach(
        [&](int x, int y, Vec2) { canvas.At(x, y) = Lighten(canvas.At(x, y), -(1 - fadeIn * fadeOut)); });
    const Vec2 centre{canvas.Width() / 2.0f, canvas.Height() * 0.45f};
    const float light = SmoothStep(0.35f, 0.8f, t) * fadeOut;
    ForEachNear(canvas, centre, 140, [&](int x, int y, Vec2 p) {
        canvas.AddLight(x, y, {1, 0.92f, 0.75f, 1}, light * std::exp(-std::pow(Length(p) / 45, 2.0f)));
    });
    for (int k = 0; k < 5; ++k) {
        const float appear = SmoothStep(0.08f + 0.08f * k, 0.3f + 0.08f * k, t) * fadeOut;
        if (appear <= 0) continue;
        const float angle = -Pi / 2 + 2 * Pi * k / 5 + Pi * 0.5f * t;
        const float reach = 95 - 25 * SmoothStep(0.5f, 0.9f, t);
        const Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * reach;
        const Colour accent = StoneLooks[k].Accent;
        ForEachNear(canvas, at, 34, [&](int x, int y, Vec2 p) {
            // The stone silhouettes drawn at a third of their sprite size.
            const float d = StoneDistance(k, p * 3.0f) / 3.0f;
            canvas.AddLight(x, y, accent, appear * 0.5f * std::exp(-std::max(d, 0.0f) / 5));
            canvas.Blend(x, y, Lighten(accent, 0.2f), appear * Coverage(d));
        });
    }
}

Pose BossPose(const ClipSpec& clip, int frame) {
    const BossArt& boss = Bosses[clip.Boss];
    switch (clip.Kind) {
        case ClipKind::Attack:
            return AttackPose(boss, frame, clip.Frames);
        case ClipKind::Idle:
            return IdlePose(frame, clip.Frames);
        case ClipKind::IdleAlt:
            return IdleAltPose(boss, frame, clip.Frames);
        case ClipKind::Recovery:
            return RecoveryPose(frame, clip.Frames);
        case ClipKind::Appears:
            return ArrivalPose(frame, clip.Frames, false);
        case ClipKind::Defeated:
            return ArrivalPose(frame, clip.Frames, true);
        default:
            return LoopPose(boss, frame, clip.Frames);
    }
}

}  // namespace

std::vector<ClipSpec> Clips() {
    std::vector<ClipSpec> clips;
    for (int b = 0; b < static_cast<int>(Bosses.size()); ++b) {
        const std::string name(Bosses[b].Name);
        clips.push_back({"boss_" + name + "_loop.webm", BossClipSize, BossClipSize, ClipRate, 4 * ClipRate,
                         ClipKind::Loop, b});
        clips.push_back({"boss_" + name + "_attack.webm", BossClipSize, BossClipSize, ClipRate, 3 * ClipRate,
                         ClipKind::Attack, b});
        clips.push_back({"boss_" + name + "_idle.webm", BossClipSize, BossClipSize, ClipRate, 2 * ClipRate,
                         ClipKind::Idle, b});
        clips.push_back({"boss_" + name + "_idle_alt.webm", BossClipSize, BossClipSize, ClipRate,
                         2 * ClipRate, ClipKind::IdleAlt, b});
        clips.push_back({"boss_" + name + "_recovery.webm", BossClipSize, BossClipSize, ClipRate,
                         3 * ClipRate / 2, ClipKind::Recovery, b});
        clips.push_back({"boss_" + name + "_appears.webm", BossClipSize, BossClipSize, ClipRate,
                         5 * ClipRate / 2, ClipKind::Appears, b});
        clips.push_back({"boss_" + name + "_defeated.webm", BossClipSize, BossClipSize, ClipRate,
                         5 * ClipRate / 2, ClipKind::Defeated, b});
    }
    clips.push_back({"intro.webm", StillWidth, StillHeight, ClipRate, 4 * ClipRate, ClipKind::Intro, -1});
    return clips;
}

Canvas ClipFrame(const ClipSpec& clip, int frame) {
    Canvas canvas(clip.Width, clip.Height);
    if (clip.Kind == ClipKind::Intro) {
        PaintIntro(canvas, frame, clip.Frames);
        return canvas;
    }
    const BossArt& boss = Bosses[clip.Boss];
    PaintBackground(canvas, boss.Hue, 1);
    PaintBoss(canvas, boss, BossPose(clip, frame));
    return canvas;
}

Canvas BossStill(int boss) {
    Canvas canvas(StillWidth, StillHeight);
    PaintBackground(canvas, Bosses[boss].Hue, 1);
    PaintBoss(canvas, Bosses[boss], Pose{});
    return canvas;
}

Canvas ArenaStill() {
    Canvas canvas(StillWidth, StillHeight);
    PaintBackground(canvas, 0.72f, 0.6f);
    return canvas;
}

void BakeClip(const ClipSpec& clip, const std::filesystem::path& folder) {
    WebmWriter writer(folder / clip.File, clip.Width, clip.Height, clip.FramesPerSecond);
    for (int f = 0; f < clip.Frames; ++f) writer.Add(ClipFrame(clip, f));
    writer.Finish();
}

}  // namespace Ombrel::Bake
