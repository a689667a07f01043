#pragma once
// The HUD's gauge of the attack a resolution is building. Each energy mote that lands adds one
// to its charge and marks which kind of energy it carried; the orb beats faster, swells and draws
// sparks inward as it fills. When fired, the face flies on a bowed curve into the boss, bursts into
// sparks with a flash and a camera kick, and comes back empty. Presentation only: the damage is the
// session's business. Runs on scaled game time.

#include <memory>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/shared.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/hud/energy_sink.h"
#include "game/hud/ui_pools.h"

namespace Ombrel::Game {

class CameraShake;

class AttackOrb : public Engine::Component, public IEnergySink {
  public:
    // One spark in the stage's space.
    struct Spark {
        Engine::Ref<Engine::UiImage> Image;
        Engine::Vector2 From, To;
        Engine::Vector2 Velocity;  // per second; zero for an inward spark
        Engine::Colour Tint;
        float Age = 0;
        float Life = 0;
    };

    Engine::Shared<Engine::Sprite> Standby, Physical, PhysicalMana, PhysicalResonance, PhysicalManaResonance;
    Engine::Ref<Engine::UiImage> Face;
    Engine::Ref<Engine::RectTransform> Target;
    int ChargeForFull = 12;
    Engine::Shared<Engine::Sprite> SparkSprite;
    float Swell = 0.24f;
    float IdleRate = 3, FullRate = 40;
    float SlowBeat = 1.4f, FastBeat = 0.34f;
    int BurstSparks = 70;
    float BurstSpeed = 1500;
    Engine::Shared<Engine::Sprite> FlashSprite;
    float FlashSize = 900, FlashSeconds = 0.32f;
    Engine::Ref<CameraShake> Shake;
    float Impact = 0.16f;
    float FlightSeconds = 0.42f;
    float Bow = 90;

    // Motes received since the last shot.
    int Charge = 0;
    bool Firing = false;

    float Energy() const;
    int LiveSparks() const { return static_cast<int>(_sparks.size()); }
    const std::vector<Spark>& Sparks() const { return _sparks; }
    // The colour of the energy held: one kind's own, or a warm blend for a mixture or nothing.
    Engine::Colour HeldColour() const;
    Engine::UiImage* Flash() const { return _flash; }

    void Receive(Core::StoneType type) override;
    // The shot, one step per frame; ends at once, leaving the charge, without a face, a target or charge.
    Engine::Routine Fire();
    void Spend();

  protected:
    void Awake() override;
    void Update() override;

  private:
    float Random(float min, float max);
    void Redraw();
    void Clear();
    Spark& Spawn(Engine::Vector2 from, Engine::Colour tint, float life);
    void Emit(float dt);
    void Advance(float dt);
    void StepFlash(float dt);
    void Beat();
    void Burst(Engine::Vector2 at, Engine::Colour tint);
    void ShowFlash(Engine::Vector2 at);
    Engine::Vector2 OnStage(const Engine::Component& part) const;

    std::unique_ptr<ImagePool> _pool;
    std::vector<Spark> _sparks;
    Engine::RectTransform* _stage = nullptr;
    bool _physical = false, _mana = false, _resonance = false;
    float _swell = 0;
    float _emission = 0;
    Engine::UiImage* _flash = nullptr;
    float _flashAge = 1e9f;
};

}  // namespace Ombrel::Game
