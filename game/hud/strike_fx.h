#pragma once
// The blow of a spent pool: a charge orb leaves the vessel, flies on a bowed curve to the action's
// target leaving glowing puffs, and lands as a slash, a lightning strike or a plain flash. Does not
// block input; the caller learns of the landing through a callback. Every picture is a pooled UI
// image among the layer's children, one pool per sprite. Runs on scaled game time.

#include <functional>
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
#include "game/hud/ui_pools.h"

namespace Ombrel::Game {

class StrikeFx : public Engine::Component {
  public:
    using Callback = std::function<void()>;

    // The look of a blow; Slash and GoldSlash differ only by the caller's tint.
    enum class Kind : std::int32_t { Slash = 0, Lightning = 1, GoldSlash = 2, Flash = 3 };

    // One animated picture in the layer's space.
    struct Part {
        Engine::Ref<Engine::UiImage> Image;
        Engine::Vector2 At;
        float Angle = 0;       // degrees about the view axis
        Engine::Vector2 Size;  // length (or width) and thickness
        Engine::Colour Tint;
        float Age = 0, Life = 0, Delay = 0;
        float Draw = 1;        // below 1: a slash stroke that draws itself on
        bool Flicker = false;  // a bolt segment
    };

    Engine::Shared<Engine::Sprite> GlowSprite, OrbSprite, StreakSprite, FlashSprite;
    float FlightSeconds = 0.3f;
    float ChargeSize = 110;     // the charge orb's edge at launch
    float Bow = 120;            // sideways bow of the flight
    float TrailRate = 70;       // puffs per second
    float SlashLength = 0.86f;  // share of the layer's width
    float SlashWidth = 110;
    float SlashDrawSeconds = 0.09f, SlashHoldSeconds = 0.18f, SlashFadeSeconds = 0.5f;
    int Bolts = 3;
    int BoltSegments = 7;
    float BoltWidth = 26;
    float BoltJitter = 70;
    float BoltSeconds = 0.55f;
    float FlashSize = 520, FlashSeconds = 0.4f;

    int Landed = 0;  // strikes landed since the start
    bool Busy() const { return _busy > 0; }
    int Live() const { return static_cast<int>(_live.size()); }
    const std::vector<Part>& Parts() const { return _live; }

    // Flies one charge and lands the blow; `landed` runs exactly once, in the landing step. Missing
    // rectangles or orb sprite land at once.
    Engine::Routine Discharge(Engine::RectTransform* from, Engine::RectTransform* target, Engine::Colour tint,
                              Kind kind, Callback landed);
    // The blow alone, at a point of the layer's space.
    void Blow(Engine::Vector2 at, Engine::Colour tint, Kind kind);

  protected:
    void Awake() override;
    void Update() override;

  private:
    float Random(float min, float max);
    Engine::Vector2 Place(const Engine::RectTransform& rect) const;
    ImagePool& PoolFor(const Engine::Shared<Engine::Sprite>& sprite);
    Part& Add(const Engine::Shared<Engine::Sprite>& sprite, Engine::Vector2 at, float angle,
              Engine::Vector2 size, Engine::Colour tint, float life, float delay, float draw, bool flicker);
    void Stroke(Engine::Vector2 at, float angle, float length, float thickness, Engine::Colour colour,
                float delay);
    void Segment(Engine::Vector2 a, Engine::Vector2 b, float thickness, Engine::Colour colour, float delay);
    void ShowFlash(Engine::Vector2 at, Engine::Colour tint, float edge);
    void Slash(Engine::Vector2 at, Engine::Colour tint);
    void Lightning(Engine::Vector2 at, Engine::Colour tint);
    void Advance(Part& part) const;

    std::vector<Part> _live;
    std::vector<std::pair<Engine::Shared<Engine::Sprite>, std::unique_ptr<ImagePool>>> _pools;
    Engine::Ref<Engine::RectTransform> _rect;
    int _busy = 0;
};

}  // namespace Ombrel::Game
