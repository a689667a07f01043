/*
 * Draws a vessel that shows how full a pool is and reacts to presses, holds and arriving energy.
 * Set derives the level and the state, and the state picks the plate and decides whether the
 * vessel breathes and gives off motes. Update first eases the shared strengths _presence,
 * _escalation and _impact, then Breathe, Emit and Advance draw from them, and StepHold runs last.
 * Gather, started by a hold or by a caller, takes over plate, glow and motes until _gatherUntil.
 * Distances scale with _plateSize, which Set measures from the plate.
 */
#include "game/hud/pool_vessel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

namespace {
// The shortest gather, hold or pulse: no division by a time near zero.
constexpr float MinSeconds = 0.05f;
constexpr float Full = 0.999f;

// Moves by at most `step` and stops on the target without passing it; `step` must not be negative.
float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
void SetEdge(Engine::UiImage& image, Engine::Vector2 size) {
    image.GetRectTransform().SetSizeDelta(size);
}
}  // namespace

float PoolVessel::Now() const {
    return static_cast<float>(GetWorld().GetTime().TimeSinceStart());
}

float PoolVessel::Random(float min, float max) {
    return GetWorld().GetRandom().Range(min, max);
}

// Picks the state from the numbers, unless a trigger is still being shown. With a cost of 5, a
// value of 0 is Idle, 3 is Charging and 5 is Ready; a cost of 0 counts as 1, so an empty pool is
// not Ready.
void PoolVessel::Set(int value, int cost, int capacity, bool charge) {
    ChargeArmed = charge;
    if (Plate) _plateSize = Plate->GetRectTransform().Size().x;
    // A capacity below 2 divides by 1, which keeps a capacity of 0 from dividing by zero. A value
    // above capacity shows as full.
    Level = Engine::Clamp01(static_cast<float>(value) / static_cast<float>(capacity < 2 ? 1 : capacity));
    const State look = Now() < _triggeredUntil     ? State::Triggered
                       : value <= 0                ? State::Idle
                       : value < std::max(cost, 1) ? State::Charging
                                                   : State::Ready;
    // Burst and Ignited belong to the change into Ready, so repeated calls in that state stay
    // quiet. Coming back to Ready from Triggered sets them off again. Ignited runs when Level is
    // already new but Fill is not yet updated.
    if (look != Showing) {
        Showing = look;
        ShowPlate();
        if (look == State::Ready) {
            Burst();
            if (Ignited) Ignited();
        }
    }
    if (Fill) {
        Fill->FillAmount = Level;
        Fill->Colour = Accent.WithAlpha(FillAlpha);
    }
}

// Sets a deadline that Set honours. Update does not end the state when the time is up; the next
// Set after the deadline does.
void PoolVessel::Trigger() {
    Showing = State::Triggered;
    _triggeredUntil = Now() + TriggeredSeconds;
    ShowPlate();
}

const Engine::Shared<Engine::Sprite>& PoolVessel::PlateFor(State look) const {
    switch (look) {
        case State::Charging:
            return ChargingPlate;
        case State::Triggered:
            // Without a plate of its own, the triggered state borrows the ready one.
            return TriggeredPlate ? TriggeredPlate : ReadyPlate;
        case State::Ready:
            return ReadyPlate;
        case State::Idle:
            break;
    }
    return IdlePlate;
}

void PoolVessel::ShowPlate() {
    if (Plate) Plate->Sprite = PlateFor(Showing);
}

// Restarts the bump at full strength instead of adding to it, so several landings in one frame
// look like one. Update lets it die away over 0.22 seconds.
void PoolVessel::Receive(Core::StoneType) {
    _impact = 1;
}

PoolVessel::Mote& PoolVessel::Spawn(Engine::Vector2 from, float life) {
    return SpawnPooled(_motes, _motePool, Owner(), "Mote", MoteSprite, from, Accent, life);
}

// Starts a mote somewhere on a ring of 0.7 to 1.4 plate widths around the centre; the Gathering
// flag makes Advance pull it inward.
void PoolVessel::SpawnGathering(float life) {
    const float angle = Random(0, Engine::Tau);
    const float radius = _plateSize * Random(0.7f, 1.4f);
    Spawn(Engine::Vector2{std::cos(angle), std::sin(angle)} * radius, life).Gathering = true;
}

void PoolVessel::Burst() {
    if (!MoteSprite || BurstMotes <= 0) return;
    const int n = BurstMotes;
    for (int i = 0; i < n; ++i) {
        // Evenly spaced directions with a little jitter: 8 motes leave 45 degrees apart, each up
        // to about 7 degrees off.
        const float angle =
            Engine::Tau * static_cast<float>(i) / static_cast<float>(std::max(n, 1)) + Random(-0.12f, 0.12f);
        const Engine::Vector2 way{std::cos(angle), std::sin(angle)};
        const Engine::Vector2 from = way * (0.22f * _plateSize);
        const Engine::Vector2 velocity = way * (BurstSpeed * Random(0.65f, 1.35f));
        // A velocity is what marks a burst mote: Advance treats a mote with neither velocity nor
        // the Gathering flag as a rising flame.
        Spawn(from, 0.6f * Random(0.7f, 1.3f)).Velocity = velocity;
    }
}

void PoolVessel::Gather(float seconds) {
    seconds = std::max(seconds, MinSeconds);
    _gatherSeconds = seconds;
    _emission = 0;
    _gatherUntil = Now() + seconds;
    // Motes already in the air are drawn in as well. They restart from where their image now
    // stands, so they do not jump, and their new lives last no longer than the gather.
    for (Mote& mote : _motes) {
        mote.Gathering = true;
        mote.From = mote.Image ? mote.Image->GetRectTransform().AnchoredPosition() : mote.From;
        mote.Age = 0;
        mote.Life = seconds * Random(0.55f, 1);
    }
    if (!MoteSprite) return;
    for (int i = 0; i < GatherSparks; ++i) SpawnGathering(seconds * Random(0.6f, 1));
}

void PoolVessel::Hide(Mote& mote) {
    if (mote.Image) mote.Image->SetEnabled(false);
}

// Ends the gather early and removes the motes being drawn in; burst and flame motes finish their
// own flights.
void PoolVessel::Unwind() {
    _gatherUntil = 0;
    std::erase_if(_motes, [](Mote& mote) {
        if (!mote.Gathering) return false;
        Hide(mote);
        return true;
    });
}

void PoolVessel::Release() {
    Unwind();
    Burst();
}

// The state is set even without a mark to draw it on. A null rune keeps the sprite the mark
// already has, and a mark with no sprite at all stays hidden.
void PoolVessel::ShowDrain(Engine::Shared<Engine::Sprite> rune) {
    Draining = true;
    DrainLeft = 1;
    if (!DrainMark) return;
    if (rune) DrainMark->Sprite = std::move(rune);
    DrainMark->SetEnabled(DrainMark->Sprite != nullptr);
    DrainMark->FillAmount = 1;
}

void PoolVessel::SetDrain(float left) {
    // An update that arrives after ClearDrain is ignored and does not bring the drain back.
    if (!Draining) return;
    DrainLeft = Engine::Clamp01(left);
    if (DrainMark) DrainMark->FillAmount = DrainLeft;
}

void PoolVessel::ClearDrain() {
    Draining = false;
    DrainLeft = 0;
    if (DrainMark) DrainMark->SetEnabled(false);
}

void PoolVessel::BeginHold() {
    _hold = 0;
    _down = true;
    _holdFired = false;
}

void PoolVessel::OnPointerDown(const Engine::PointerEventData&) {
    BeginHold();
}
void PoolVessel::OnPointerUp(const Engine::PointerEventData&) {
    EndPress();
}
void PoolVessel::OnPointerExit(const Engine::PointerEventData&) {
    EndPress();
}

void PoolVessel::EndPress() {
    // A press can end by both pointer up and pointer exit. The second one stops here; otherwise it
    // would reset _suppressClick, and the click after a fired hold would count as a press.
    if (!_down) return;
    // Has to be read before _holdFired is cleared below.
    _suppressClick = _holdFired;
    _down = false;
    // A hold let go before it fired takes its gather back; a fired one leaves its motes alone.
    if (!_holdFired && _hold > 0) Unwind();
    _holdFired = false;
    _hold = 0;
}

void PoolVessel::OnPointerClick(const Engine::PointerEventData&) {
    // The click that ends a fired hold is part of that hold, not a second use.
    if (_suppressClick) {
        _suppressClick = false;
        return;
    }
    if (Pressed) Pressed();
}

void PoolVessel::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    const float now = Now();
    const bool gathering = now < _gatherUntil;
    // Takes 0.35 seconds to rise or fall fully, and falls during a gather so that the ready look
    // gives way to it.
    _presence = Toward(_presence, Showing == State::Ready && !gathering ? 1.0f : 0.0f, dt / 0.35f);
    _escalation = Toward(_escalation, CanHold() ? 1.0f : 0.0f, 2 * dt);
    _impact = Toward(_impact, 0, dt / 0.22f);
    if (Draining && DrainMark) {
        const float l = Engine::Clamp01(DrainLeft);
        // Quickens as the drain nears its end.
        const float period = 0.75f * l + 0.35f;
        // The wave runs from 0 to 1, moving alpha between 0.7 and 1 and scale between 1 and 1.05.
        // One beat lasts 1.1 seconds with a full drain left and 0.35 near its end.
        const float w = std::sin(now * Engine::Tau / period) * 0.5f + 0.5f;
        DrainMark->Colour = Engine::Colour::White().WithAlpha(0.7f + 0.3f * Engine::Clamp01(w));
        DrainMark->GetTransform().SetLocalScale(1 + 0.05f * w);
    }
    Breathe(now);
    Emit(dt, now);
    Advance(dt);
    StepHold(dt);
}

// Sets the scale of the plate and the size and colour of the glow. A gather replaces the breathing
// and the impact bump outright; it does not blend with them.
void PoolVessel::Breathe(float now) {
    float a = 0;
    if (_presence > 0.001f) {
        const float period = PulsePeriod / (1 + 0.7f * _escalation * ChargeEscalation);
        a = std::sin(now * Engine::Tau / std::max(period, MinSeconds)) * 0.5f + 0.5f;
    }
    float scale = 1 + a * PulseScale * _presence + _impact * ImpactScale;
    if (now < _gatherUntil) {
        // Runs from 0 to 1 over the gather. The divisor is at least MinSeconds, because Gather
        // sets it together with the deadline.
        const float e = 1 - Engine::Clamp01((_gatherUntil - now) / _gatherSeconds);
        if (Glow) {
            Glow->SetEnabled(true);
            // Squared so that the glow closes in late: half way through the gather it has covered
            // a quarter of the change in size.
            const float edge = _plateSize * Engine::Lerp(GlowHighSize, 0.55f, std::min(e * e, 1.0f));
            SetEdge(*Glow, {edge, edge});
            Glow->Colour = Engine::Lerp(Accent, Engine::Colour::White(), Engine::Clamp01(0.6f * e))
                               .WithAlpha(GlowHigh + (1 - GlowHigh) * Engine::Clamp01(e));
        }
        // The plate shrinks as the gather closes.
        scale = 1 - 0.06f * e;
    } else if (Glow) {
        Glow->SetEnabled(_presence > 0.001f);
        if (_presence > 0.001f) {
            const float edge = _plateSize * Engine::Lerp(GlowLowSize, GlowHighSize, Engine::Clamp01(a)) *
                               (1 + 0.25f * _escalation);
            SetEdge(*Glow, {edge, edge});
            Glow->Colour = Engine::Lerp(Accent, Engine::Colour::White(), Engine::Clamp01(0.25f * _escalation))
                               .WithAlpha(Engine::Lerp(GlowLow, GlowHigh, Engine::Clamp01(a)) * _presence);
        }
    }
    if (Plate) Plate->GetTransform().SetLocalScale(scale);
}

void PoolVessel::Emit(float dt, float now) {
    if (!MoteSprite) return;
    if (now < _gatherUntil) {
        // Whole motes are spawned and the fraction is kept for later frames. At 20 a second and
        // 0.016 s a frame, 0.32 is added each time, so the fourth frame spawns one and keeps 0.28.
        _gatherEmission += GatherRate * dt;
        // The floor gives sparks born at the very end of a gather enough time to be seen.
        const float left = std::max(_gatherUntil - now, 0.12f);
        for (; _gatherEmission >= 1; _gatherEmission -= 1) SpawnGathering(left * Random(0.6f, 1));
        return;
    }
    if (Showing != State::Ready) return;
    _emission += _presence * MoteRate * (1 + _escalation * ChargeEscalation) * dt;
    for (; _emission >= 1; _emission -= 1) {
        const float angle = Random(0, Engine::Pi);
        const float k = Random(0.3f, 1);
        // Starts lie in the upper half of a flat ellipse: up to 0.3 plate widths to either side
        // and up to 0.15 above the centre.
        const Engine::Vector2 from{k * 0.3f * _plateSize * std::cos(angle),
                                   0.3f * _plateSize * std::sin(angle) * 0.5f};
        const float drift = Random(-24, 24);
        Spawn(from, MoteLife * Random(0.75f, 1.25f)).Drift = drift;
    }
}

// Ages the motes and draws each in one of three ways: drawn to the centre, rising like a flame, or
// thrown outward. Walks backwards so that removing one skips none.
void PoolVessel::Advance(float dt) {
    for (size_t i = _motes.size(); i-- > 0;) {
        Mote& mote = _motes[i];
        mote.Age += dt;
        // Tested before the division by Life, so d stays below 1 and a mote with no life is
        // removed instead of divided by zero.
        if (mote.Age >= mote.Life) {
            Hide(mote);
            _motes.erase(_motes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Engine::UiImage* image = mote.Image.Get();
        if (!image) continue;
        const float d = mote.Age / mote.Life;
        const float w = MoteSize * (1 - 0.7f * d);
        Engine::Vector2 at, size{w, w};
        float rotation = 0;
        Engine::Colour colour;
        if (mote.Gathering) {
            // Speeds up toward the centre: at half its life a mote still has three quarters of the
            // way to go.
            at = mote.From * (1 - d * d);
            const float edge = MoteSize * Engine::Lerp(0.8f, 1.3f, d);
            size = {edge, edge};
            colour = Engine::Lerp(Accent, Engine::Colour::White(), Engine::Clamp01(0.7f * d))
                         .WithAlpha(0.5f + 0.5f * d);
        } else if (mote.Velocity.SqrLength() < 1e-10f) {
            // The start position shifts the phase, so neighbouring flames do not sway in step; the
            // factor d keeps the sway at zero when the mote appears.
            const float s = d * std::sin((mote.From.x + mote.Age) * 9) * FlameSway;
            const float rise =
                (0.4f * d + 0.6f * d * d) * MoteRise * (1 + 0.4f * _escalation * ChargeEscalation);
            at = mote.From + Engine::Vector2{mote.Drift * d + s, rise};
            size = {w, w * FlameStretch};
            rotation = 0.6f * s;
            colour = Engine::Lerp(Engine::Colour::White(), Accent, Engine::Clamp01(2.2f * d))
                         .WithAlpha(Engine::Clamp01(1.4f - 1.5f * d));
        } else {
            // Slows linearly to rest at the end of its life.
            at = mote.From + mote.Velocity * (mote.Life * (d - d * d / 2));
            colour = Accent.WithAlpha(0.9f * std::sin(Engine::Pi * d));
        }
        Engine::RectTransform& rect = image->GetRectTransform();
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        image->GetTransform().SetLocalRotation(rotation);
        image->Colour = colour;
    }
}

// Fills _hold from 0 to 1 while the pointer stays down. If CanHold turns false on the way, the
// progress waits where it is and goes on when holding is possible again.
void PoolVessel::StepHold(float dt) {
    if (!_down) {
        _hold = 0;
        return;
    }
    if (!CanHold() || _holdFired) return;
    // Zero progress means the hold has not begun, so the gather starts here. Gather applies the
    // same MinSeconds floor as the step below, which makes both run for the same time.
    if (_hold <= 0) {
        Gather(HoldSeconds);
        if (HoldBegan) HoldBegan();
    }
    _hold = std::min(_hold + dt / std::max(HoldSeconds, MinSeconds), 1.0f);
    if (_hold >= 1) {
        // Set before the callback, and it blocks further firing until the press ends; EndPress
        // also uses it to swallow the click that follows.
        _holdFired = true;
        if (Held) Held();
    }
}

}  // namespace Ombrel::Game
