#pragma once
// The on-screen body of one stone: a face and a glow under a pivot that breathes while idle and
// swells by mood, with a pulsing aura and a turning ring while it is a bound special. Threat marks
// wash it out (hollow), darken it (shade) and tint it (rot).
//
//   "Stone"        this component; its own scale is the hard scale (the shrink of a dissolving stone)
//     "Pivot"      mood and breath scale
//       "Base"     the face, at the view's order
//       "Glow"     the highlight, order + 1
//       "Charge"   the aura, order - 1, made on the first charge
//       "Ring"     the ring, order + 1, made on the first charge above 1

#include <memory>
#include <optional>

#include "core/coord.h"
#include "core/stone_type.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/shared.h"
#include "game/board/stone_catalog.h"

namespace Ombrel::Game {

// The art every stone view of one board shares: the board view hands it to each view it makes,
// so two boards (two worlds) never share a material.
struct StoneViewArt {
    Engine::Shared<Engine::Sprite> Aura;             // a bound special's charge aura
    Engine::Shared<Engine::Sprite> Ring;             // its turning ring from tier 2
    std::shared_ptr<Engine::Shader> FaceShader;      // hollow stones are drawn with it
    std::shared_ptr<Engine::Material> FaceMaterial;  // made from FaceShader on first need
};

class StoneView : public Engine::Component {
  public:
    enum class Mood : int { Idle = 0, Held = 1, Target = 2, Bound = 3, Charged = 4, Doomed = 5 };

    static constexpr float HollowSaturation = 0.4f;
    // Both glow bounds are damped by this while the face is washed out.
    static constexpr float HollowBreath = 0.3f;
    static constexpr Engine::Colour RotTint{0.74f, 0.86f, 0.62f, 1};
    static constexpr float HeldScale = 1.14f;
    static constexpr float BoundScale = 1.05f;

    // A new view under parent (at its origin), its face at sortingOrder and glow one above,
    // wearing the board's shared art (none: no charge look, hollow faces stay plain).
    static StoneView& Create(Engine::GameObject& parent, int sortingOrder,
                             std::shared_ptr<StoneViewArt> art = {});
    static int SaturationId();

    void SetArt(std::shared_ptr<StoneViewArt> art) { _art = std::move(art); }

    void SetStone(const StoneCatalog* catalog, Core::StoneType type, int tier);
    void SetBreath(float phase, float period, float low, float high, float scale);
    void SetBaseScale(float scale) { _baseScale = scale; }
    void SetMood(Mood mood) { _mood = mood; }
    void SetLocalScale(float scale) { _scale = scale; }
    void SetHardScale(float scale);
    void SetVisible(bool visible);
    void SetAlpha(float alpha);
    void SetSortingOrder(int order);
    void SetCharge(int tier);
    void SetHollow(bool hollow);
    void SetShade(float shade);
    void SetRot(bool rotted);
    void ResetVisuals();

    Core::StoneType Type() const { return _type; }
    int Tier() const { return _tier; }
    int Charge() const { return _charge; }
    Mood CurrentMood() const { return _mood; }
    float Saturation() const { return _saturation; }
    float Shade() const { return _shade; }
    bool Rotted() const { return _rotted; }
    float PopScale() const { return _scale; }
    float BreathPhase() const { return _phase; }
    float BreathPeriod() const { return _period; }
    float BaseScale() const { return _baseScale; }
    Core::Coord Cell() const { return _cell; }
    void SetCell(Core::Coord cell) { _cell = cell; }

    // The parts, for the board's effects and for tests; aura and ring are null until first charged.
    Engine::SpriteRenderer& Base() const { return *_base; }
    Engine::SpriteRenderer& Glow() const { return *_glow; }
    Engine::SpriteRenderer* Aura() const { return _aura; }
    Engine::SpriteRenderer* Ring() const { return _ring; }
    Engine::GameObject& Pivot() const { return *_pivot; }

  protected:
    void Update() override;

  private:
    static Engine::SpriteRenderer& NewRenderer(Engine::GameObject& parent, const char* name, int order);
    std::shared_ptr<Engine::Material> FaceMaterial() const;

    Engine::SpriteRenderer* _base = nullptr;
    Engine::SpriteRenderer* _glow = nullptr;
    Engine::SpriteRenderer* _aura = nullptr;
    Engine::SpriteRenderer* _ring = nullptr;
    Engine::GameObject* _pivot = nullptr;
    std::shared_ptr<StoneViewArt> _art;
    int _order = 0;
    int _charge = 0;
    Engine::Colour _accent = Engine::Colour::White();
    float _phase = 0;
    float _period = 2.6f;
    float _breathLow = 0.12f;
    float _breathHigh = 0.72f;
    float _breathScale = 0.022f;
    float _baseScale = 1;
    Mood _mood = Mood::Idle;
    float _scale = 1;
    Core::StoneType _type = Core::StoneType::Attack;
    int _tier = 0;
    std::optional<Engine::MaterialPropertyBlock> _faceBlock;
    float _saturation = 1;
    Core::Coord _cell;
    float _shade = 1;
    bool _rotted = false;
};

}  // namespace Ombrel::Game
