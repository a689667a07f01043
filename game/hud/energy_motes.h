#pragma once
// The layer of energy motes over the HUD: small glowing dots flown on a bowed curve from where
// energy leaves to where it lands, homing on a target that may move, each with a fading trail.
// On arrival the receiver and the sender's callback are told. Callers decide how many motes go
// where and what an arrival means; the layer keeps no rules state. Runs on scaled frame time.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/stone_type.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/hud/energy_sink.h"
#include "game/hud/mote_trail.h"
#include "game/hud/pool_vessel.h"
#include "game/hud/ui_pools.h"

namespace Ombrel::Game {

class AttackOrb;

class EnergyMotes : public Engine::Component {
  public:
    using Callback = std::function<void()>;

    struct Mote {
        Engine::Ref<Engine::UiImage> Image;
        Engine::Ref<MoteTrail> Trail;  // taken when the mote first moves
        Engine::Vector2 From, To, Control;
        Engine::Colour Tint;
        float Age = 0;
        float Delay = 0;
        Engine::Ref<Engine::RectTransform> Follow;
        Engine::Ref<Engine::GameObject> FollowWorld;
        float Flight = 0;                      // 0 or less: the layer's
        Engine::Ref<Engine::Component> Lands;  // the receiver; none once it has gone
        Core::StoneType Carried = Core::StoneType::Attack;
        Callback Landed;

        IEnergySink* Sink() const { return dynamic_cast<IEnergySink*>(Lands.Get()); }
    };

    // Without a mote sprite nothing is ever sent; without a trail sprite motes fly bare.
    Engine::Shared<Engine::Sprite> MoteSprite;
    Engine::Shared<Engine::Sprite> TrailSprite;
    int PerStone = 2;
    float Flight = 1;
    float Bow = 0.22f;
    float StartSize = 240;
    float EndSize = 96;
    float TrailWidth = 0.7f;
    float TrailLife = 0.8f;
    float Stagger = 0.14f;
    int Arrived = 0;

    // `landed` runs once per mote that arrives. A missing target or source makes a call do nothing.
    void ToBoard(Engine::Vector3 fromWorld, Engine::Vector3 toWorld, Engine::Colour tint, int count,
                 Callback landed = {}, float delay = 0);
    void ToBoard(Engine::Vector3 fromWorld, Engine::GameObject* follow, Engine::Colour tint, int count,
                 Callback landed = {}, float delay = 0);
    void FromRect(Engine::RectTransform* from, Engine::GameObject* follow, Engine::Colour tint, int count,
                  Callback landed = {}, float flight = 0, float delay = 0);
    void ToRect(Engine::Vector3 fromWorld, Engine::RectTransform* target, Engine::Colour tint, int count,
                float delay = 0);
    void Between(Engine::RectTransform* from, Engine::RectTransform* to, Engine::Colour tint, int count,
                 Callback landed = {}, float flight = 0, float delay = 0);
    void ToVessel(Engine::Vector3 fromWorld, PoolVessel* vessel, Core::StoneType carried, Engine::Colour tint,
                  int count, float delay = 0);
    // Homes on the orb's face, or on the orb itself when it has none.
    void ToOrb(Engine::Vector3 fromWorld, AttackOrb* orb, Core::StoneType carried, Engine::Colour tint,
               int count, float delay = 0);
    // Into any receiver drawn at `target`, carrying energy of one stone type: vessels and the orb.
    void ToSink(Engine::Vector3 fromWorld, Engine::RectTransform* target, IEnergySink* sink,
                Core::StoneType carried, Engine::Colour tint, int count, float delay = 0);

    // Whether a send of `count` motes would fly any: callers with an arrival to report tell it
    // themselves when none would.
    bool CanSend(int count) const { return count > 0 && MoteSprite != nullptr; }
    // Motes sent and not yet landed, the delayed ones included.
    int InFlight() const { return static_cast<int>(_live.size()); }
    int Trails() const { return static_cast<int>(_trails.size()); }
    void ResetCount() { Arrived = 0; }
    const std::vector<Mote>& Live() const { return _live; }

    // A world point, or another UI element's origin, in the layer's space; (0, 0) when unmappable.
    Engine::Vector2 Canvas(Engine::Vector3 world) const;
    Engine::Vector2 Canvas(const Engine::RectTransform& rect) const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Send(Engine::Vector2 from, Engine::Vector2 to, Engine::RectTransform* follow,
              Engine::GameObject* followWorld, IEnergySink* lands, Core::StoneType carried,
              Engine::Colour tint, int count, float delay, Callback landed, float flight);
    Engine::Vector2 Target(const Mote& mote) const;
    MoteTrail* TakeTrail(Engine::Colour tint);
    // Moves one mote on; returns its share of the flight flown.
    float Step(Mote& mote, float dt);

    std::unique_ptr<ImagePool> _pool;
    std::unique_ptr<TrailPool> _tails;
    std::vector<Mote> _live;
    std::vector<Engine::Ref<MoteTrail>> _trails;
    Engine::RectTransform* _rect = nullptr;
};

}  // namespace Ombrel::Game
