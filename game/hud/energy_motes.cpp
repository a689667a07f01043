/*
 * Launches batches of motes and carries them frame by frame to their landing. The public senders
 * reduce their ends to points in the layer's own space, or to something to follow, and meet in
 * Send, which adds one record per mote to _live. Update counts down each record's delay, lets Step
 * place its image and feed its trail, and on landing tells the receiver, then the callback. Trails
 * are listed apart in _trails, so they go on fading after their motes have gone. Awake has to find
 * the layer's rectangle first; until then positions read as (0, 0).
 */
#include "game/hud/energy_motes.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_mapping.h"
#include "game/hud/attack_orb.h"

namespace Ombrel::Game {

namespace {
// The shortest flight a mote may take, so a near-zero time never divides by nothing.
constexpr float MinFlight = 0.05f;
// The share of the flight over which a mote fades in.
constexpr float FadeIn = 0.12f;
}  // namespace

void EnergyMotes::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
}

Engine::Vector2 EnergyMotes::Canvas(Engine::Vector3 world) const {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!camera || !_rect) return {};
    // The only canvases are screen overlays, which need no camera of their own.
    return Engine::WorldPointToLocalPointInRectangle(camera, world, *_rect).value_or(Engine::Vector2{});
}

// Needs no camera: the element's position goes straight into this layer's space, which lets Target
// read a moving HUD element again on every step.
Engine::Vector2 EnergyMotes::Canvas(const Engine::RectTransform& rect) const {
    if (!_rect) return {};
    return Engine::WorldPositionInRectangle(rect.GetTransform(), *_rect);
}

// Both ends are fixed points, as nothing is followed. Attack merely fills the parameter: the
// carried type is read for a receiver alone, and none is given here.
void EnergyMotes::ToBoard(Engine::Vector3 fromWorld, Engine::Vector3 toWorld, Engine::Colour tint, int count,
                          Callback landed, float delay) {
    Send(Canvas(fromWorld), Canvas(toWorld), nullptr, nullptr, nullptr, Core::StoneType::Attack, tint, count,
         delay, std::move(landed), 0);
}

// The end point is passed empty because Send overwrites it with the followed object's position as
// each mote is made.
void EnergyMotes::ToBoard(Engine::Vector3 fromWorld, Engine::GameObject* follow, Engine::Colour tint,
                          int count, Callback landed, float delay) {
    if (!follow) return;
    Send(Canvas(fromWorld), {}, nullptr, follow, nullptr, Core::StoneType::Attack, tint, count, delay,
         std::move(landed), 0);
}

void EnergyMotes::FromRect(Engine::RectTransform* from, Engine::GameObject* follow, Engine::Colour tint,
                           int count, Callback landed, float flight, float delay) {
    if (!from || !follow) return;
    Send(Canvas(*from), {}, nullptr, follow, nullptr, Core::StoneType::Attack, tint, count, delay,
         std::move(landed), flight);
}

// With neither callback nor receiver these motes land silently and only raise Arrived.
void EnergyMotes::ToRect(Engine::Vector3 fromWorld, Engine::RectTransform* target, Engine::Colour tint,
                         int count, float delay) {
    if (!target) return;
    Send(Canvas(fromWorld), {}, target, nullptr, nullptr, Core::StoneType::Attack, tint, count, delay, {}, 0);
}

void EnergyMotes::Between(Engine::RectTransform* from, Engine::RectTransform* to, Engine::Colour tint,
                          int count, Callback landed, float flight, float delay) {
    if (!from || !to) return;
    Send(Canvas(*from), {}, to, nullptr, nullptr, Core::StoneType::Attack, tint, count, delay,
         std::move(landed), flight);
}

// The vessel is passed on twice: its rectangle is where the motes home, and the vessel itself is
// the receiver told of each landing.
void EnergyMotes::ToVessel(Engine::Vector3 fromWorld, PoolVessel* vessel, Core::StoneType carried,
                           Engine::Colour tint, int count, float delay) {
    if (!vessel) return;
    ToSink(fromWorld, &Engine::RectTransformOf(vessel->Owner()), vessel, carried, tint, count, delay);
}

void EnergyMotes::ToOrb(Engine::Vector3 fromWorld, AttackOrb* orb, Core::StoneType carried,
                        Engine::Colour tint, int count, float delay) {
    if (!orb) return;
    Engine::RectTransform& target =
        orb->Face ? orb->Face->GetRectTransform() : Engine::RectTransformOf(orb->Owner());
    ToSink(fromWorld, &target, orb, carried, tint, count, delay);
}

void EnergyMotes::ToSink(Engine::Vector3 fromWorld, Engine::RectTransform* target, IEnergySink* sink,
                         Core::StoneType carried, Engine::Colour tint, int count, float delay) {
    if (!target || !sink) return;
    Send(Canvas(fromWorld), {}, target, nullptr, sink, carried, tint, count, delay, {}, 0);
}

// A followed rectangle wins over a followed world object, and the fixed point comes last. Once a
// followed thing has gone, the mote heads for where that thing stood at the send, not for where it
// was last seen.
Engine::Vector2 EnergyMotes::Target(const Mote& mote) const {
    if (const Engine::RectTransform* rect = mote.Follow.Get()) return Canvas(*rect);
    if (const Engine::GameObject* object = mote.FollowWorld.Get())
        return Canvas(object->GetTransform().Position());
    return mote.To;
}

// Makes one record per mote, all from the same start. The two follow arguments may both be null,
// in which case `to` is the target; `lands` and `landed` are optional too.
void EnergyMotes::Send(Engine::Vector2 from, Engine::Vector2 to, Engine::RectTransform* follow,
                       Engine::GameObject* followWorld, IEnergySink* lands, Core::StoneType carried,
                       Engine::Colour tint, int count, float delay, Callback landed, float flight) {
    if (!CanSend(count)) return;
    // Built on the first send rather than in Awake; CanSend has already made sure that there is a
    // mote sprite to build it with.
    if (!_pool) _pool = std::make_unique<ImagePool>(Owner(), "Mote", MoteSprite);
    for (int i = 0; i < count; ++i) {
        Mote mote;
        mote.Follow = follow;
        mote.FollowWorld = followWorld;
        mote.To = to;
        // Each mote's target is read as it is sent; a followed one stays as the fallback if it goes.
        const Engine::Vector2 target = Target(mote);
        const Engine::Vector2 d = target - from;
        const float length = d.Length();
        // The unit vector at right angles to the flight. With start and target at the same point
        // it is zero, which avoids dividing by a zero length and leaves the curve without a bow.
        const Engine::Vector2 side = length > 0 ? Engine::Vector2{-d.y, d.x} / length : Engine::Vector2{};
        const float r = GetWorld().GetRandom().Range(0.75f, 1.25f);
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        // The image stays enabled, so the pool keeps it for this mote, but clear until the mote
        // first moves: a switched-off image would be handed to the next send while this one waits.
        mote.Image = &_pool->Take();
        mote.Image->Colour = tint.WithAlpha(0);
        mote.From = from;
        mote.To = target;
        // Even motes bow to one side and odd ones to the other. From (0, 0) to (100, 0) with a Bow
        // of 0.22 and r at 1, the control point is (50, 22) for mote 0 and (50, -22) for mote 1;
        // the curve itself strays half as far, 11 units.
        mote.Control = (from + target) / 2 + side * (s * length * Bow * r);
        mote.Tint = tint;
        // Three motes sent with a delay of 0.5 and a Stagger of 0.14 wait 0.5, 0.64 and 0.78
        // seconds.
        mote.Delay = Stagger * static_cast<float>(i) + delay;
        mote.Flight = flight;
        // Held as a component reference so that a receiver destroyed during the flight reads as
        // none; Sink casts it back. A receiver that is not a component ends up null here and is
        // not told.
        mote.Lands = dynamic_cast<Engine::Component*>(lands);
        mote.Carried = carried;
        // Copied, not moved, because every mote of the batch runs its own callback.
        mote.Landed = landed;
        _live.push_back(std::move(mote));
    }
}

// Null when there is no trail sprite. The new trail goes both to the mote, which feeds it, and to
// _trails, which keeps it ticking after the mote lands.
MoteTrail* EnergyMotes::TakeTrail(Engine::Colour tint) {
    if (!TrailSprite) return nullptr;
    if (!_tails) _tails = std::make_unique<TrailPool>(Owner(), "Trail", TrailSprite);
    MoteTrail& trail = _tails->Take();
    // First among the layer's children, so every trail draws beneath every mote.
    trail.Owner().SetAsFirstSibling();
    trail.Life = TrailLife;
    trail.Begin(tint);
    _trails.emplace_back(&trail);
    return &trail;
}

void EnergyMotes::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    // Walked from the newest so landings may be removed, and senders called back may add motes.
    for (size_t i = _live.size(); i-- > 0;) {
        Mote& mote = _live[i];
        if (mote.Delay > 0) {
            // The frame that uses up the delay does not move the mote; its flight starts on the
            // next one, and any overshoot of the delay is not carried over.
            mote.Delay -= dt;
            continue;
        }
        if (Step(mote, dt) < 1) continue;
        // Switched off before the callbacks run, so a send made from one of them can already reuse
        // this image.
        if (mote.Image) mote.Image->SetEnabled(false);
        if (mote.Trail) mote.Trail->Finish();
        // Taken out: a callback may send more motes and move the list. The record goes anyway.
        IEnergySink* sink = mote.Sink();
        const Core::StoneType carried = mote.Carried;
        const Callback landed = std::move(mote.Landed);
        // The receiver hears of the landing before the sender's callback does. While both run,
        // this mote still counts in InFlight and is not yet in Arrived.
        if (sink) sink->Receive(carried);
        if (landed) landed();
        ++Arrived;
        // The index still points at this record, since a send only appends to the list. Motes
        // added by the callbacks sit above it and first move next frame. `mote` itself may dangle
        // by now and must not be used here.
        _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Runs after the motes so that points pushed this frame are aged with the rest. A trail is
    // dropped once it is finished and its last point has expired, or once it no longer exists.
    for (size_t i = _trails.size(); i-- > 0;) {
        MoteTrail* trail = _trails[i].Get();
        if (trail) trail->Tick(dt);
        if (!trail || trail->Done()) _trails.erase(_trails.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Places the mote on a quadratic curve from From through Control to the target. The target is read
// afresh each time, so the end of the curve moves with whatever is followed while the bow stays as
// it was set at the send.
float EnergyMotes::Step(Mote& mote, float dt) {
    if (!mote.Trail) mote.Trail = TakeTrail(mote.Tint);
    mote.Age += dt;
    const float flight = mote.Flight > 0 ? mote.Flight : Flight;
    // Clamped to 1, so a long frame puts the mote on its target instead of past it, and Update's
    // test for a landing can rely on reaching exactly 1.
    const float t = std::clamp(mote.Age / std::max(flight, MinFlight), 0.0f, 1.0f);
    const Engine::Vector2 target = Target(mote);
    // Eased so it leaves slowly and speeds into the target.
    const float u = t * t;
    const Engine::Vector2 p1 = Engine::Vector2::Lerp(mote.From, mote.Control, u);
    const Engine::Vector2 p2 = Engine::Vector2::Lerp(mote.Control, target, u);
    const Engine::Vector2 at = Engine::Vector2::Lerp(p1, p2, u);
    // Size follows plain time, not the eased share. Halfway through the flight a mote is 168
    // across with sizes 240 to 96, yet u is only 0.25.
    const float edge = StartSize + (EndSize - StartSize) * t;
    if (Engine::UiImage* image = mote.Image.Get()) {
        Engine::RectTransform& rect = image->GetRectTransform();
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({edge, edge});
        // The fade replaces the tint's own alpha: at t = 0.06 the image is half opaque, and from
        // 0.12 on it is fully so.
        image->Colour = {mote.Tint.r, mote.Tint.g, mote.Tint.b, t < FadeIn ? t / FadeIn : 1.0f};
    }
    if (MoteTrail* trail = mote.Trail.Get()) trail->Push(at, edge * TrailWidth);
    return t;
}

}  // namespace Ombrel::Game
