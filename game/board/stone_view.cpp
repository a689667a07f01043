#include "game/board/stone_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

namespace {

// The sprite's height in world units, never zero; 1 without a sprite.
float HeightOf(const Engine::SpriteRenderer& renderer) {
    const Engine::Shared<Engine::Sprite>& sprite = renderer.Sprite();
    return sprite ? std::max(sprite->Size().y, 0.0001f) : 1.0f;
}

void SetUniformScale(Engine::GameObject& object, float scale) {
    object.GetTransform().SetLocalScale({scale, scale});
}

void SetAlphaOf(Engine::SpriteRenderer& renderer, float alpha) {
    renderer.SetColour(renderer.Colour().WithAlpha(alpha));
}

// How a stone looks in one mood: the pivot's target factor, swinging with the breath wave, and the
// range the glow's alpha swings through.
struct MoodLook {
    float Scale = 1;
    // Added to Scale per unit the wave stands off its middle.
    float Swing = 0;
    float GlowLow = 0;
    float GlowHigh = 1;
    // The view's own breath (its swing and glow range) in place of the row's.
    bool Breathes = false;
    // A bound special shows its charge look in place of the row.
    bool ShowsCharge = false;
};

// One row per mood, in the mood's order.
constexpr std::array<MoodLook, 6> MoodLooks{{
    {.Breathes = true},                                                       // Idle
    {.Scale = StoneView::HeldScale, .GlowLow = 0.55f, .GlowHigh = 0.95f},     // Held
    {.Scale = 1.06f, .GlowLow = 0.35f, .GlowHigh = 0.75f},                    // Target
    {.Scale = StoneView::BoundScale, .GlowLow = 0.85f, .ShowsCharge = true},  // Bound
    {.Scale = 1.1f, .Swing = 0.06f, .GlowLow = 0.7f, .ShowsCharge = true},    // Charged
    {.Scale = 0.97f, .GlowLow = 0.25f, .GlowHigh = 0.5f},                     // Doomed
}};

// A mood out of the table's range looks idle.
const MoodLook& LookOf(StoneView::Mood mood) {
    const auto row = static_cast<std::size_t>(mood);
    return row < MoodLooks.size() ? MoodLooks[row] : MoodLooks[0];
}

// A bound special's look, which takes the place of its mood's row: a pulse quickening with the tier, an
// aura and a swell growing with it, and from tier 2 a ring turning faster with each tier.
struct ChargeLook {
    double PulseRate, PulseRatePerTier;  // radians per second
    float AuraAlpha, AuraPulseAlpha, AuraPulseAlphaPerTier;
    float AuraSize, AuraSizePerTier, AuraPulseSize;  // world units tall in the pivot's space
    float Scale, ScalePerTier, PulseScalePerTier;
    float GlowLow, GlowHigh;
    float RingAlpha, RingPulseAlpha;
    float RingSize, RingSizePerTier;
    float SpinDegrees, SpinDegreesPerTier;  // per second
};
constexpr ChargeLook ChargedSpecial{
    .PulseRate = 2.2,
    .PulseRatePerTier = 1.6,
    .AuraAlpha = 0.3f,
    .AuraPulseAlpha = 0.25f,
    .AuraPulseAlphaPerTier = 0.08f,
    .AuraSize = 1.5f,
    .AuraSizePerTier = 0.3f,
    .AuraPulseSize = 0.08f,
    .Scale = 1.05f,
    .ScalePerTier = 0.025f,
    .PulseScalePerTier = 0.02f,
    .GlowLow = 0.75f,
    .GlowHigh = 1,
    .RingAlpha = 0.45f,
    .RingPulseAlpha = 0.45f,
    .RingSize = 1.25f,
    .RingSizePerTier = 0.18f,
    .SpinDegrees = 30,
    .SpinDegreesPerTier = 25,
};

}  // namespace

StoneView& StoneView::Create(Engine::GameObject& parent, int sortingOrder,
                             std::shared_ptr<StoneViewArt> art) {
    Engine::GameObject& stone = parent.CreateChild("Stone");
    auto& view = stone.AddComponent<StoneView>();
    view._art = std::move(art);
    view._order = sortingOrder;
    view._pivot = &stone.CreateChild("Pivot");
    view._base = &NewRenderer(*view._pivot, "Base", sortingOrder);
    view._glow = &NewRenderer(*view._pivot, "Glow", sortingOrder + 1);
    view._phase = 0;
    return view;
}

Engine::SpriteRenderer& StoneView::NewRenderer(Engine::GameObject& parent, const char* name, int order) {
    auto& renderer = parent.CreateChild(name).AddComponent<Engine::SpriteRenderer>();
    renderer.SetSortingOrder(order);
    return renderer;
}

int StoneView::SaturationId() {
    static const int id = Engine::Shader::PropertyToId("_Saturation");
    return id;
}

std::shared_ptr<Engine::Material> StoneView::FaceMaterial() const {
    if (!_art) return nullptr;
    if (!_art->FaceMaterial && _art->FaceShader) {
        _art->FaceMaterial = std::make_shared<Engine::Material>(_art->FaceShader, "Stone Face");
    }
    return _art->FaceMaterial;
}

void StoneView::SetStone(const StoneCatalog* catalog, Core::StoneType type, int tier) {
    _accent = AccentOf(catalog, type);
    _type = type;
    _tier = tier;
    Engine::Shared<Engine::Sprite> face = catalog ? catalog->Normal(type, tier) : nullptr;
    Engine::Shared<Engine::Sprite> glow = catalog ? catalog->Highlight(type, tier) : nullptr;
    _glow->SetSprite(glow ? glow : face);
    _base->SetSprite(std::move(face));
}

void StoneView::SetBreath(float phase, float period, float low, float high, float scale) {
    _phase = phase;
    _period = std::max(period, 0.05f);
    _breathLow = low;
    _breathHigh = high;
    _breathScale = scale;
}

void StoneView::SetHardScale(float scale) {
    SetUniformScale(Owner(), scale);
}

void StoneView::SetVisible(bool visible) {
    _base->SetEnabled(visible);
    _glow->SetEnabled(visible);
}

void StoneView::SetAlpha(float alpha) {
    SetAlphaOf(*_base, alpha);
}

void StoneView::SetSortingOrder(int order) {
    _base->SetSortingOrder(order);
    _glow->SetSortingOrder(order + 1);
}

void StoneView::SetCharge(int tier) {
    _charge = std::max(tier, 0);
    if (_charge == 0) {
        if (_aura) _aura->SetEnabled(false);
        if (_ring) _ring->SetEnabled(false);
        return;
    }
    if (!_aura && _art && _art->Aura) {
        _aura = &NewRenderer(*_pivot, "Charge", _order - 1);
        _aura->SetSprite(_art->Aura);
    }
    if (!_ring && _art && _art->Ring) {
        _ring = &NewRenderer(*_pivot, "Ring", _order + 1);
        _ring->SetSprite(_art->Ring);
    }
    if (_aura) _aura->SetEnabled(true);
    if (_ring) _ring->SetEnabled(_charge > 1);
}

void StoneView::SetHollow(bool hollow) {
    const float wanted = hollow ? HollowSaturation : 1.0f;
    if (std::fabs(wanted - _saturation) < 1e-6f) return;
    _saturation = wanted;
    if (!_base) return;
    const std::shared_ptr<Engine::Material> material = FaceMaterial();
    if (!material) return;
    if (!_faceBlock) _faceBlock.emplace();
    // The material stays after the stone recovers: one shared material at "_Saturation" 1 still
    // batches with the other faces.
    for (Engine::SpriteRenderer* renderer : {_base, _glow}) {
        if (renderer->SharedMaterial() != material) renderer->SetSharedMaterial(material);
        renderer->GetPropertyBlock(*_faceBlock);
        _faceBlock->SetFloat(SaturationId(), _saturation);
        renderer->SetPropertyBlock(*_faceBlock);
    }
}

void StoneView::SetShade(float shade) {
    _shade = Engine::Clamp01(shade);
    const Engine::Colour tint = _rotted ? RotTint : Engine::Colour::White();
    const float alpha = _base->Colour().a;
    _base->SetColour({tint.r * _shade, tint.g * _shade, tint.b * _shade, alpha});
}

void StoneView::SetRot(bool rotted) {
    if (rotted == _rotted) return;
    _rotted = rotted;
    SetShade(_shade);
}

void StoneView::ResetVisuals() {
    _mood = Mood::Idle;
    _scale = 1;
    SetUniformScale(Owner(), 1);
    SetUniformScale(*_pivot, _baseScale);
    SetAlpha(1);
    _rotted = false;
    SetShade(1);
    SetHollow(false);
    SetCharge(0);
    SetAlphaOf(*_glow, 0);
    SetVisible(true);
}

void StoneView::Update() {
    const Engine::Time& time = GetWorld().GetTime();
    const double t = time.TimeSinceStart();
    const float dt = static_cast<float>(time.DeltaTime());

    // The breath wave, or the charge pulse in its place.
    float wave = static_cast<float>(0.5 + 0.5 * std::sin(Engine::TauDouble * (t / _period + _phase)));
    const MoodLook& look = LookOf(_mood);
    // Idle, the view's own breath swings the factor both ways by its scale.
    float factor = look.Scale + (wave - 0.5f) * (look.Breathes ? 2 * _breathScale : look.Swing);
    float low = look.Breathes ? _breathLow : look.GlowLow;
    float high = look.Breathes ? _breathHigh : look.GlowHigh;

    if (look.ShowsCharge && _charge >= 1) {
        const float c = static_cast<float>(_charge);
        const ChargeLook& charge = ChargedSpecial;
        // Here the phase is an angle, not a fraction of a period.
        const float p = static_cast<float>(
            0.5 + 0.5 * std::sin(_phase + t * (charge.PulseRate + charge.PulseRatePerTier * c)));
        wave = p;
        if (_aura) {
            _aura->SetColour(_accent.WithAlpha(charge.AuraAlpha +
                                               (charge.AuraPulseAlpha + charge.AuraPulseAlphaPerTier * c) *
                                                   Engine::Clamp01(p)));
            SetUniformScale(_aura->Owner(), (charge.AuraSize + charge.AuraSizePerTier * c) /
                                                HeightOf(*_aura) * (1 + charge.AuraPulseSize * p));
        }
        factor = charge.Scale + charge.ScalePerTier * c + charge.PulseScalePerTier * c * p;
        low = charge.GlowLow;
        high = charge.GlowHigh;
        if (_ring && _ring->Enabled()) {
            auto halfway = [](float x) { return x + (1 - x) / 2; };
            _ring->SetColour({halfway(_accent.r), halfway(_accent.g), halfway(_accent.b),
                              charge.RingAlpha + charge.RingPulseAlpha * Engine::Clamp01(p)});
            SetUniformScale(_ring->Owner(),
                            (charge.RingSize + charge.RingSizePerTier * c) / HeightOf(*_ring));
            _ring->Owner().GetTransform().SetLocalRotation(static_cast<float>(
                std::fmod(t * (charge.SpinDegrees + charge.SpinDegreesPerTier * c), 360.0)));
        }
    } else {
        // Only SetCharge turns them back on.
        if (_aura && _aura->Enabled()) _aura->SetEnabled(false);
        if (_ring && _ring->Enabled()) _ring->SetEnabled(false);
    }

    if (_saturation < 1) {
        low *= HollowBreath;
        high *= HollowBreath;
    }
    SetAlphaOf(*_glow, low + (high - low) * Engine::Clamp01(wave));

    Engine::Transform& pivot = _pivot->GetTransform();
    float s = pivot.LocalScale().x;
    const float target = factor * _scale * _baseScale;
    s += (target - s) * Engine::Clamp01(1 - std::exp(-14 * dt));
    pivot.SetLocalScale({s, s});
}

}  // namespace Ombrel::Game
