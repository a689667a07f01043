/*
 * Plays a strike as a flight followed by a blow, both made of pooled images. Discharge is a
 * coroutine that moves the orb and its glow itself, frame by frame, then reports the landing and
 * calls Blow. Puffs, strokes, bolt segments and flashes go through Add into _live, where Update
 * ages them, animates them through Advance and switches them off. Switching an image off is what
 * frees it for its pool, so a part must stay enabled even while invisible.
 */
#include "game/hud/strike_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_mapping.h"

namespace Ombrel::Game {

namespace {

constexpr float Degrees = 180 / Engine::Pi;
// Floors under which a time counts as its floor, so nothing divides by nothing.
constexpr float MinFlight = 0.05f;
constexpr float MinFade = 0.01f;
constexpr float PuffLife = 0.28f;
// A bolt segment blinks off for a moment early in its life.
constexpr float BlinkFrom = 0.07f, BlinkTo = 0.11f;

Engine::Vector2 Bezier(Engine::Vector2 a, Engine::Vector2 control, Engine::Vector2 b, float t) {
    const float k = 1 - t;
    return a * (k * k) + control * (2 * k * t) + b * (t * t);
}

}  // namespace

void StrikeFx::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
}

float StrikeFx::Random(float min, float max) {
    return GetWorld().GetRandom().Range(min, max);
}

Engine::Vector2 StrikeFx::Place(const Engine::RectTransform& rect) const {
    return _rect ? Engine::WorldPositionInRectangle(rect.GetTransform(), *_rect) : Engine::Vector2{};
}

// One pool per sprite, made on first use. Each sits behind a unique_ptr, so a returned reference
// stays good when the list grows.
ImagePool& StrikeFx::PoolFor(const Engine::Shared<Engine::Sprite>& sprite) {
    for (auto& [made, pool] : _pools)
        if (made == sprite) return *pool;
    _pools.emplace_back(sprite, std::make_unique<ImagePool>(Owner(), "Strike", sprite));
    return *_pools.back().second;
}

// Takes an image and records it in _live for Update to run. The returned reference holds only
// until _live next grows or loses a part.
StrikeFx::Part& StrikeFx::Add(const Engine::Shared<Engine::Sprite>& sprite, Engine::Vector2 at, float angle,
                              Engine::Vector2 size, Engine::Colour tint, float life, float delay, float draw,
                              bool flicker) {
    Part part;
    // Taken clear, not switched off: a waiting part keeps its image from the next strike, and the
    // image is placed and sized now so it is never drawn once where its last user left it.
    Engine::UiImage& image = PoolFor(sprite).TakeHidden(at, tint);
    image.GetRectTransform().SetSizeDelta(draw < 1 ? Engine::Vector2{0, size.y} : size);
    image.GetTransform().SetLocalRotation(angle);
    image.GetTransform().SetLocalScale({1, 1});
    part.Image = image;
    part.At = at;
    part.Angle = angle;
    part.Size = size;
    part.Tint = tint;
    part.Life = life;
    part.Delay = delay;
    part.Draw = draw;
    part.Flicker = flicker;
    _live.push_back(part);
    return _live.back();
}

Engine::Routine StrikeFx::Discharge(Engine::RectTransform* from, Engine::RectTransform* target,
                                    Engine::Colour tint, Kind kind, Callback landed) {
    // Held until after the blow, so Busy() is still true inside the landed callback.
    ++_busy;
    // Read now: the rectangles may go while the charge flies.
    const Engine::Vector2 start = from ? Place(*from) : Engine::Vector2{};
    const Engine::Vector2 end = target ? Place(*target) : Engine::Vector2{};
    if (from && target && OrbSprite) {
        const auto& glowSprite = GlowSprite ? GlowSprite : OrbSprite;
        Engine::Ref<Engine::UiImage> glow = PoolFor(glowSprite).TakeHidden(start, tint);
        Engine::Ref<Engine::UiImage> core = PoolFor(OrbSprite).TakeHidden(start, Engine::Colour::White());
        // The flight's direction turned a quarter turn gives the side to bow to. When start and
        // end coincide it stays zero and nothing is divided.
        Engine::Vector2 side{-(end.y - start.y), end.x - start.x};
        const float length = side.Length();
        if (length > 1e-6f) side = side / length;
        // The curve bows by half the control point's offset: a Bow of 120 takes its middle 60 off
        // the straight line.
        const Engine::Vector2 control = (start + end) / 2 + side * Bow;
        const Engine::Colour coreColour = Engine::Lerp(Engine::Colour::White(), tint, 0.35f);
        float age = 0, puffs = 0;
        while (age < FlightSeconds) {
            const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
            age += dt;
            const float a = Engine::Clamp01(age / std::max(FlightSeconds, MinFlight));
            // Squaring makes the charge speed up: at half the time it is only at 0.25 along the
            // curve's parameter.
            const Engine::Vector2 p = Bezier(start, control, end, std::min(a * a, 1.0f));
            if (core) {
                core->GetRectTransform().SetAnchoredPosition(p);
                const float edge = ChargeSize * (1 - 0.3f * a);
                core->GetRectTransform().SetSizeDelta({edge, edge});
                core->Colour = coreColour;
            }
            if (glow) {
                glow->GetRectTransform().SetAnchoredPosition(p);
                glow->GetRectTransform().SetSizeDelta({2.2f * ChargeSize, 2.2f * ChargeSize});
                glow->Colour = tint.WithAlpha(tint.a * 0.85f);
            }
            // The fraction left over carries to the next frame, so the rate holds at any frame
            // length: 70 a second over 0.02 s gives 1.4, one puff now and 0.4 kept.
            puffs += TrailRate * dt;
            for (; puffs >= 1; puffs -= 1) {
                const float edge = 1.3f * ChargeSize;
                Add(glowSprite, p, 0, {edge, edge}, tint, PuffLife, 0, 1, false);
            }
            co_await Engine::NextFrame{};
        }
        if (core) core->SetEnabled(false);
        if (glow) glow->SetEnabled(false);
    }
    // Counted before the callback, which therefore already sees this strike in Landed; the blow's
    // parts are added only after it returns.
    ++Landed;
    if (landed) landed();
    Blow(end, tint, kind);
    --_busy;
}

void StrikeFx::Blow(Engine::Vector2 at, Engine::Colour tint, Kind kind) {
    switch (kind) {
        case Kind::Slash:
        case Kind::GoldSlash:
            Slash(at, tint);
            break;
        case Kind::Lightning:
            Lightning(at, tint);
            break;
        default:
            ShowFlash(at, tint, FlashSize);
            break;
    }
}

void StrikeFx::Stroke(Engine::Vector2 at, float angle, float length, float thickness, Engine::Colour colour,
                      float delay) {
    if (!StreakSprite) return;
    // A draw of 0 marks a stroke for Advance. Its life is the sum of the three phases, 0.09 + 0.18
    // + 0.5 = 0.77 s by default, so the fade runs out just as the part ends.
    Add(StreakSprite, at, angle, {length, thickness}, colour,
        SlashDrawSeconds + SlashHoldSeconds + SlashFadeSeconds, delay, 0, false);
}

// Lays one streak between two joints, lengthened by 0.6 of its thickness so neighbours overlap at
// the bends: 7.8 past each end at a thickness of 26. Needs StreakSprite, which Lightning checks
// first.
void StrikeFx::Segment(Engine::Vector2 a, Engine::Vector2 b, float thickness, Engine::Colour colour,
                       float delay) {
    const Engine::Vector2 d = b - a;
    Add(StreakSprite, (a + b) / 2, std::atan2(d.y, d.x) * Degrees, {d.Length() + 0.6f * thickness, thickness},
        colour, BoltSeconds, delay, 1, true);
}

void StrikeFx::ShowFlash(Engine::Vector2 at, Engine::Colour tint, float edge) {
    if (!FlashSprite) return;
    Add(FlashSprite, at, Random(0, 360), {edge, edge}, Engine::Lerp(tint, Engine::Colour::White(), 0.5f),
        FlashSeconds, 0, 1, false);
}

void StrikeFx::Slash(Engine::Vector2 at, Engine::Colour tint) {
    const float length = (_rect ? _rect->Size().x : 0) * SlashLength;
    const float angle = Random(-6, 6) - 32;
    // The dark edge around the bright core: its alpha moves a quarter of the way to opaque, so 0.6
    // becomes 0.7.
    const Engine::Colour dark{0.75f * tint.r, 0.75f * tint.g, 0.75f * tint.b, tint.a + 0.25f * (1 - tint.a)};
    auto bright = [&](float k) { return Engine::Lerp(tint, Engine::Colour::White(), k); };
    Stroke(at, angle, length, SlashWidth, dark, 0);
    Stroke(at, angle, 0.96f * length, 0.34f * SlashWidth, bright(0.75f), 0.02f);
    const float ox = Random(-40, 40);
    const Engine::Vector2 offset{ox, Random(60, 120)};
    Stroke(at + offset, angle + Random(6, 14), 0.55f * length, 0.5f * SlashWidth, dark, 0.07f);
    Stroke(at + offset, angle + Random(6, 14), 0.52f * length, 0.16f * SlashWidth, bright(0.7f), 0.09f);
    ShowFlash(at, tint, 0.8f * FlashSize);
}

void StrikeFx::Lightning(Engine::Vector2 at, Engine::Colour tint) {
    if (!StreakSprite) return;
    const float height = _rect ? _rect->Size().y : 0;
    // At least one segment, so the division for k never meets a zero.
    const int n = std::max(BoltSegments, 1);
    for (int i = 0; i < Bolts; ++i) {
        const float delay = 0.05f * static_cast<float>(i);
        const float topX = at.x + Random(-260, 260);
        const Engine::Vector2 top{topX, height / 2 + 60};
        const float footX = at.x + Random(-120, 120);
        const Engine::Vector2 foot{footX, at.y + Random(-60, 60)};
        Engine::Vector2 previous = top;
        for (int j = 1; j <= n; ++j) {
            const float k = Engine::Clamp01(static_cast<float>(j) / static_cast<float>(n));
            Engine::Vector2 q = top + (foot - top) * k;
            // Only the inner joints are shaken; the last point stays on the foot, so the bolt ends
            // where it was aimed.
            if (j < n) {
                const float jx = Random(-BoltJitter, BoltJitter);
                q = q + Engine::Vector2{jx, Random(-0.4f * BoltJitter, 0.4f * BoltJitter)};
            }
            Segment(previous, q, BoltWidth, Engine::Lerp(tint, Engine::Colour::White(), 0.2f), delay);
            Segment(previous, q, 0.35f * BoltWidth, Engine::Colour::White(), delay);
            previous = q;
        }
    }
    ShowFlash(at, tint, FlashSize);
}

// Sets a part's look from its age: a stroke, a bolt segment, or a swelling puff or flash. Update
// first drops parts whose age has reached their life, so Life is above zero here and r stays below
// 1.
void StrikeFx::Advance(Part& part) const {
    Engine::UiImage& image = *part.Image;
    Engine::RectTransform& rect = image.GetRectTransform();
    const float r = part.Age / part.Life;
    Engine::Vector2 centre = part.At;
    Engine::Vector2 size = part.Size;
    float fade = 1;
    if (part.Draw < 1) {
        const float d = Engine::Clamp01(part.Age / std::max(SlashDrawSeconds, MinFade));
        // Eases out: halfway through the drawing time 0.75 of the length shows. For a length of
        // 800 that is 600, centred 100 behind At, which keeps the back end still.
        const float drawn = part.Size.x * (1 - (1 - d) * (1 - d));
        const float radians = part.Angle / Degrees;
        const Engine::Vector2 u{std::cos(radians), std::sin(radians)};
        // The stroke grows from its back end.
        centre = part.At - u * (part.Size.x / 2) + u * (drawn / 2);
        size = {drawn, part.Size.y};
        const float held = SlashDrawSeconds + SlashHoldSeconds;
        if (part.Age > held)
            fade = 1 - Engine::Clamp01((part.Age - held) / std::max(SlashFadeSeconds, MinFade));
    } else if (part.Flicker) {
        // Full strength until r passes 0.375, then down to nothing at r = 1. With the default 0.55
        // s that is about 0.2 s, so the blink interrupts a bolt still at its brightest.
        fade = part.Age >= BlinkFrom && part.Age <= BlinkTo ? 0 : Engine::Clamp01(1.6f - 1.6f * r);
    } else {
        size = part.Size * (1 + 0.35f * r);
        fade = 1 - r;
    }
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    image.GetTransform().SetLocalRotation(part.Angle);
    image.Colour = part.Tint.WithAlpha(part.Tint.a * fade);
}

void StrikeFx::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    // Walked from the back, so erasing a part never skips another.
    for (std::size_t i = _live.size(); i-- > 0;) {
        Part& part = _live[i];
        if (!part.Image) {
            _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (part.Delay > 0) {
            // Waiting: clear but still taken.
            part.Image->Colour = part.Tint.WithAlpha(0);
            // Time past the delay's end is not carried over: ageing starts from zero on the next
            // frame.
            part.Delay -= dt;
            continue;
        }
        part.Age += dt;
        if (part.Age >= part.Life) {
            // Frees the image for its pool; erasing the record alone would leave it taken for
            // good.
            part.Image->SetEnabled(false);
            _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Advance(part);
    }
}

}  // namespace Ombrel::Game
