/*
 * Keeps a charge count and three kind flags, and turns them into the face's sprite, its pulse and
 * an inflow of sparks. Receive() adds to them, and Fire() runs as a coroutine beside Update(),
 * with Firing as the switch between the two: while it is set, Emit() makes no sparks and Beat()
 * leaves the face's scale to the shot. Sparks from Emit() and Burst() share one list that
 * Advance() ages, and a Velocity near zero is what marks an inward spark. Sparks and flash are
 * placed in the space of _stage, which Awake() finds.
 */
#include "game/hud/attack_orb.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mapping.h"
#include "game/board/camera_shake.h"

namespace Ombrel::Game {

namespace {
// The shortest flight, flash or beat: no division by a time near zero.
constexpr float MinSeconds = 0.05f;

}  // namespace

void AttackOrb::Awake() {
    Engine::Canvas* canvas = Owner().GetComponentInParent<Engine::Canvas>();
    _stage = &Engine::RectTransformOf(canvas ? canvas->Owner() : Owner());
    Redraw();
}

float AttackOrb::Random(float min, float max) {
    return GetWorld().GetRandom().Range(min, max);
}

float AttackOrb::Energy() const {
    // A full mark below 2 counts as 1, so there is no division by zero. With the default of 12, a
    // charge of 6 gives 0.5, and 18 is clamped to 1.
    const int full = ChargeForFull < 2 ? 1 : ChargeForFull;
    return Engine::Clamp01(static_cast<float>(Charge) / static_cast<float>(full));
}

Engine::Colour AttackOrb::HeldColour() const {
    if (_mana && !_resonance && !_physical) return {0.72f, 0.55f, 1, 1};
    if (_resonance && !_mana && !_physical) return {1, 0.84f, 0.42f, 1};
    if (_physical && !_mana && !_resonance) return {1, 0.45f, 0.3f, 1};
    return {1, 0.78f, 0.45f, 1};
}

void AttackOrb::Receive(Core::StoneType type) {
    // Beat() adds this to the face's scale and Update() drains it in 0.2 seconds, so an arriving
    // mote gives a short kick.
    _swell = 1;
    ++Charge;
    if (type == Core::StoneType::Rune)
        _resonance = true;
    else if (type == Core::StoneType::Arcane)
        _mana = true;
    else
        _physical = true;
    Redraw();
}

void AttackOrb::Redraw() {
    if (!Face) return;
    // The physical kind only colours the sparks and flash: every charged face shows it.
    if (Charge <= 0)
        Face->Sprite = Standby;
    else if (_mana && _resonance)
        Face->Sprite = PhysicalManaResonance;
    else if (_mana)
        Face->Sprite = PhysicalMana;
    else if (_resonance)
        Face->Sprite = PhysicalResonance;
    else
        Face->Sprite = Physical;
}

void AttackOrb::Clear() {
    Charge = 0;
    _physical = _mana = _resonance = false;
    _swell = 0;
    Redraw();
}

void AttackOrb::Spend() {
    Clear();
}

Engine::Vector2 AttackOrb::OnStage(const Engine::Component& part) const {
    return _stage ? Engine::WorldPositionInRectangle(part.GetTransform(), *_stage) : Engine::Vector2{};
}

void AttackOrb::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    _swell = std::max(_swell - dt / 0.2f, 0.0f);
    // Emitting comes before advancing, so a new spark is placed, sized and tinted in the frame
    // that makes it.
    Emit(dt);
    Advance(dt);
    StepFlash(dt);
    Beat();
}

// The caller sets To or Velocity through the returned reference at once, since a later spawn or
// removal can move the list's entries.
AttackOrb::Spark& AttackOrb::Spawn(Engine::Vector2 from, Engine::Colour tint, float life) {
    Spark& spark = SpawnPooled(_sparks, _pool, _stage ? _stage->Owner() : Owner(), "Spark", SparkSprite, from,
                               tint, life);
    spark.To = from;
    spark.Tint = tint;
    return spark;
}

void AttackOrb::Emit(float dt) {
    if (!SparkSprite || Firing || Charge <= 0 || !Face) return;
    // Fractions of a spark carry over between frames. At half energy the default rates give 21.5
    // sparks a second, about 0.36 a frame at 60 frames a second, so one appears roughly every
    // third frame.
    _emission += Engine::Lerp(IdleRate, FullRate, Energy()) * dt;
    for (; _emission >= 1; _emission -= 1) {
        const Engine::Vector2 centre = OnStage(*Face);
        const float angle = Random(0, Engine::Tau);
        const float r = Random(0.9f, 1.7f);
        const float width = Face->GetRectTransform().Size().x;
        const Engine::Vector2 from = centre + Engine::Vector2{std::cos(angle), std::sin(angle)} * (width * r);
        const Engine::Colour tint = HeldColour();
        Spawn(from, tint, Random(0.34f, 0.6f)).To = centre;
    }
}

void AttackOrb::Advance(float dt) {
    for (size_t i = _sparks.size(); i-- > 0;) {
        Spark& spark = _sparks[i];
        // Tested before ageing, so a surviving spark has Age below Life and the division by Life
        // further down is never by zero.
        if (spark.Life <= spark.Age + dt) {
            if (spark.Image) spark.Image->SetEnabled(false);
            _sparks.erase(_sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        spark.Age += dt;
        Engine::UiImage* image = spark.Image.Get();
        if (!image) continue;
        const float f = spark.Age / spark.Life;
        Engine::Vector2 at;
        if (spark.Velocity.SqrLength() < 1e-10f) {
            // Decelerates into the centre.
            at = spark.From + (spark.To - spark.From) * Engine::Clamp01(1 - (1 - f) * (1 - f));
        } else {
            // Its speed falls linearly to rest at the end of its life.
            at = spark.From + spark.Velocity * (spark.Life * (f - f * f / 2));
        }
        const float edge = 30 - 22 * Engine::Clamp01(f);
        Engine::RectTransform& rect = image->GetRectTransform();
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({edge, edge});
        image->Colour = spark.Tint.WithAlpha(std::sin(Engine::Pi * f));
    }
}

void AttackOrb::StepFlash(float dt) {
    if (!_flash || !_flash->Enabled()) return;
    _flashAge += dt;
    const float a = _flashAge / std::max(FlashSeconds, MinSeconds);
    if (a >= 1) {
        _flash->SetEnabled(false);
        return;
    }
    // Grows fast, then slows: halfway through, a is 0.5 and the edge is 0.8375 of FlashSize, about
    // 754 at the default 900.
    const float edge = FlashSize * (0.35f + 0.65f * (1 - (1 - a) * (1 - a)));
    _flash->GetRectTransform().SetSizeDelta({edge, edge});
    _flash->GetTransform().SetLocalRotation(40 * a);
    // Read each frame, so a flash after a shot (which clears the kinds) blends toward the neutral glow.
    _flash->Colour = Engine::Lerp(Engine::Colour::White(), HeldColour(), a).WithAlpha(1 - a);
}

void AttackOrb::Beat() {
    if (!Face || Firing) return;
    const float e = Energy();
    const float period = Engine::Lerp(SlowBeat, FastBeat, e);
    const float now = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    const float w = std::sin(now * Engine::Tau / std::max(period, MinSeconds));
    // At energy 0.5 with the defaults the scale rests at 1.12 and the pulse adds up to 0.03 more.
    // An empty orb does not pulse, since every term but the arrival kick is multiplied by e.
    Face->GetTransform().SetLocalScale(1 + e * Swell + e * (0.5f + 0.5f * w) * 0.06f + _swell * Impact);
}

void AttackOrb::Burst(Engine::Vector2 at, Engine::Colour tint) {
    if (!SparkSprite || BurstSparks <= 0) return;
    const int n = BurstSparks;
    for (int i = 0; i < n; ++i) {
        const float angle =
            Engine::Tau * static_cast<float>(i) / static_cast<float>(std::max(n, 1)) + Random(-0.15f, 0.15f);
        const Engine::Vector2 velocity =
            Engine::Vector2{std::cos(angle), std::sin(angle)} * (BurstSpeed * Random(0.5f, 1.4f));
        Spawn(at, tint, Random(0.3f, 0.65f)).Velocity = velocity;
    }
}

void AttackOrb::ShowFlash(Engine::Vector2 at) {
    if (!FlashSprite) return;
    if (!_flash) {
        Engine::GameObject& object = (_stage ? _stage->Owner() : Owner()).CreateChild("Flash");
        Engine::RectTransformOf(object).SetAnchors({.5f, .5f}, {.5f, .5f});
        _flash = &object.AddComponent<Engine::UiImage>();
        _flash->Sprite = FlashSprite;
        _flash->RaycastTarget = false;
    }
    _flash->GetRectTransform().SetAnchoredPosition(at);
    _flash->Owner().SetAsLastSibling();
    _flash->SetEnabled(true);
    _flashAge = 0;
}

Engine::Routine AttackOrb::Fire() {
    if (!Face || !Target || Charge <= 0) co_return;
    Firing = true;
    Engine::RectTransform& face = Face->GetRectTransform();
    const Engine::Vector2 rest = face.AnchoredPosition();
    const Engine::Vector3 from = Face->GetTransform().Position();
    const Engine::Vector3 to = Target->GetTransform().Position();
    // The line to the target turned a quarter to the left, then made unit length. For a target
    // straight above, side is (-1, 0), so a positive Bow bends the path to the left. When the two
    // points coincide it stays near zero and there is no bend.
    Engine::Vector2 side{-(to.y - from.y), to.x - from.x};
    const float length = std::sqrt(side.SqrLength());
    if (length > 1e-6f) side = side * (1 / length);
    const Engine::Vector2 control = Engine::Vector2{from.x + to.x, from.y + to.y} * 0.5f + side * Bow;
    // A flight too short to see still takes the shortest flight, so the face reaches the boss.
    const float flight = std::max(FlightSeconds, MinSeconds);
    for (float age = 0; age < flight;) {
        age += static_cast<float>(GetWorld().GetTime().DeltaTime());
        const float a = Engine::Clamp01(age / flight);
        // Squaring the time makes the face start slowly and speed up: halfway through the flight,
        // u is only 0.25.
        const float u = a * a;
        const float k = 1 - u;
        const Engine::Vector2 at = Engine::Vector2{from.x, from.y} * (k * k) + control * (2 * k * u) +
                                   Engine::Vector2{to.x, to.y} * (u * u);
        Face->GetTransform().SetPosition({at.x, at.y, 0});
        Face->GetTransform().SetLocalScale(1 - 0.55f * a);
        co_await Engine::NextFrame{};
    }
    // The landing point and colour are read before the face goes back to rest and Clear() drops
    // the kinds. Read later, they would give the resting place and the neutral colour.
    const Engine::Vector2 p = OnStage(*Face);
    Burst(p, HeldColour());
    ShowFlash(p);
    if (Shake) Shake->Kick(1);
    face.SetAnchoredPosition(rest);
    Face->GetTransform().SetLocalScale(1);
    Firing = false;
    Clear();
}

}  // namespace Ombrel::Game
