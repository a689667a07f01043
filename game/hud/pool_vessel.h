#pragma once
// One pool's vessel on the board HUD: a round button showing how full its pool is, whether its
// action can be paid for and whether its charge can be fired. A tap is a plain use, a completed
// hold a charged use. It plays its own effects (breathing plate and glow, a flame of rising motes
// while ready, converging motes while a use gathers, bursts, a bump as energy lands, the drain
// gauge) and keeps no rules state: the HUD hands it the pool's numbers and the director decides
// what its events do. Effects run on scaled game time.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_image.h"
#include "game/hud/energy_sink.h"
#include "game/hud/ui_pools.h"

namespace Ombrel::Game {

class PoolVessel : public Engine::Component,
                   public IEnergySink,
                   public Engine::IPointerClickHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerExitHandler {
  public:
    enum class State : std::int32_t { Idle = 0, Charging = 1, Ready = 2, Triggered = 3 };
    using Callback = std::function<void()>;

    // One of the vessel's own motes, in its local space from its centre.
    struct Mote {
        Engine::Ref<Engine::UiImage> Image;
        Engine::Vector2 From;
        float Drift = 0;
        Engine::Vector2 Velocity;  // per second; zero for flame and gathering motes
        bool Gathering = false;
        float Age = 0;
        float Life = 0;
    };

    float TriggeredSeconds = 0.9f;
    float HoldSeconds = 0.7f;
    float ChargeEscalation = 1.4f;
    float GatherRate = 44;
    Engine::Ref<Engine::UiImage> DrainMark;
    Engine::Shared<Engine::Sprite> IdlePlate, ChargingPlate, ReadyPlate, TriggeredPlate;
    Engine::Ref<Engine::UiImage> Plate;
    Engine::Ref<Engine::UiImage> Fill;
    Engine::Colour Accent = Engine::Colour::White();
    float FillAlpha = 1;
    Engine::Shared<Engine::Sprite> MoteSprite;
    Engine::Ref<Engine::UiImage> Glow;
    float MoteRate = 64;
    float MoteLife = 0.85f;
    float MoteRise = 190;
    float MoteSize = 38;
    float FlameStretch = 2.2f;
    float FlameSway = 18;
    int GatherSparks = 28;
    float PulsePeriod = 1.5f;
    float PulseScale = 0.085f;
    float ImpactScale = 0.13f;
    float GlowLow = 0.42f, GlowHigh = 0.95f;
    int BurstMotes = 34;
    float BurstSpeed = 260;
    float GlowLowSize = 1.4f, GlowHighSize = 1.92f;

    // A plain use, a charged use, the action becoming affordable, a hold's gather beginning.
    Callback Pressed, Held, Ignited, HoldBegan;

    float Level = 0;
    State Showing = State::Idle;
    bool ChargeArmed = false;
    bool Draining = false;
    float DrainLeft = 0;

    float Holding() const { return _hold; }
    float Escalation() const { return _escalation; }
    float Presence() const { return _presence; }
    bool Gathering() const { return Now() < _gatherUntil; }
    bool CanHold() const { return ChargeArmed && Level >= 0.999f && Showing != State::Triggered; }
    int LiveMotes() const { return static_cast<int>(_motes.size()); }
    const std::vector<Mote>& Motes() const { return _motes; }

    // The pool's numbers: a capacity below 2 counts as 1, a cost below 1 as 1.
    void Set(int value, int cost, int capacity, bool charge);
    // After a successful use: shows Triggered until the first Set after TriggeredSeconds.
    void Trigger();
    void Gather(float seconds);
    void Release();
    void ShowDrain(Engine::Shared<Engine::Sprite> rune);
    void SetDrain(float left);
    void ClearDrain();
    void BeginHold();

    void Receive(Core::StoneType type) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnPointerExit(const Engine::PointerEventData& data) override;

  protected:
    void Update() override;

  private:
    float Now() const;
    float Random(float min, float max);
    const Engine::Shared<Engine::Sprite>& PlateFor(State look) const;
    void ShowPlate();
    void Burst();
    void Unwind();
    void EndPress();
    Mote& Spawn(Engine::Vector2 from, float life);
    void SpawnGathering(float life);
    void Breathe(float now);
    void Emit(float dt, float now);
    void Advance(float dt);
    void StepHold(float dt);
    static void Hide(Mote& mote);

    float _triggeredUntil = 0;
    bool _down = false;
    float _hold = 0;
    bool _holdFired = false;
    bool _suppressClick = false;
    float _escalation = 0;
    float _gatherEmission = 0;
    float _emission = 0;
    std::unique_ptr<ImagePool> _motePool;
    std::vector<Mote> _motes;
    float _plateSize = 174;
    float _presence = 0;
    float _impact = 0;
    float _gatherUntil = 0;
    float _gatherSeconds = 0.4f;
};

}  // namespace Ombrel::Game
