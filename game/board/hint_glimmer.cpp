/*
 * Draws a hint on one cell as motes that gather on its centre and a pulsing aura. Show and Clear
 * only set state; Update moves _presence toward 1 or 0 each frame, and that value scales both the
 * spawn rate and the aura's alpha. Motes already in flight are still advanced after Clear, so they
 * finish their run. Awake has to create the child objects before the first Update, since _aura is
 * used there without a check.
 */
#include "game/board/hint_glimmer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

using Engine::Vector3;

namespace {

constexpr int AuraOrder = -6;
constexpr int MoteOrder = 28;

float WidthOf(const Engine::Sprite& sprite) {
    return std::max(sprite.LocalBounds().Size().x, 0.0001f);
}

}  // namespace

void HintGlimmer::Awake() {
    _board = Owner().GetComponent<BoardView>();
    _moteRoot = &Owner().CreateChild("Hint Motes");
    _aura = &Owner().CreateChild("Hint Glow").AddComponent<Engine::SpriteRenderer>();
    _aura->SetSortingOrder(AuraOrder);
    _aura->SetEnabled(false);
}

void HintGlimmer::Show(Core::Coord cell) {
    // Counts only a change from hidden to shown; moving a hint that is already up does not add to
    // it.
    if (!IsShowing) ++TimesShown;
    IsShowing = true;
    Cell = cell;
    // Read once here, so the tint does not follow a later change of the stone.
    _colour = _board ? _board->AccentAt(cell) : Engine::Colour::White();
}

Vector3 HintGlimmer::CentreOf(Core::Coord cell) const {
    return _board ? _board->CellToLocal(cell) : Vector3{};
}

void HintGlimmer::Update() {
    if (!_board) _board = Owner().GetComponent<BoardView>();
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    const float fade = IsShowing ? FadeIn : FadeOut;
    const float goal = IsShowing ? 1.0f : 0.0f;
    if (fade <= 0) {
        _presence = goal;
    } else {
        // With FadeIn at 0.4 and dt at 0.1, each frame adds 0.25, so full presence takes four
        // frames.
        const float step = dt / fade;
        _presence = _presence < goal ? std::min(_presence + step, goal) : std::max(_presence - step, goal);
    }
    if (IsShowing && MoteSprite && _board && _board->At(Cell)) {
        // The fraction is carried over: at a rate of 24 and 60 frames a second, each frame adds
        // 0.4, so the third spawns one mote and keeps 0.2.
        _emission += Rate * _presence * dt;
        for (; _emission >= 1; _emission -= 1) Spawn();
    }
    Advance(dt);
    ShowAura();
}

// Needs _board and MoteSprite, which Update checks before calling.
void HintGlimmer::Spawn() {
    Engine::Random& random = GetWorld().GetRandom();
    if (!_pool) _pool = std::make_unique<SpritePool>(*_moteRoot, "Hint Mote", MoteOrder);
    const float angle = random.Range(0.0f, Engine::Tau);
    const float r = _board->CellSize() * Radius * random.Range(0.8f, 1.0f);
    const Vector3 centre = CentreOf(Cell);
    Mote mote{&_pool->Take(MoteSprite), centre + Vector3(std::cos(angle), std::sin(angle), 0) * r, centre, 0,
              Travel * random.Range(0.8f, 1.2f)};
    mote.Renderer->GetTransform().SetLocalPosition(mote.From);
    _motes.push_back(mote);
}

void HintGlimmer::Advance(float dt) {
    const float cell = _board ? _board->CellSize() : 1;
    AgeRecords(_motes, dt, [&](Mote& mote, float h) {
        mote.Renderer->GetTransform().SetLocalPosition(
            Engine::Lerp(mote.From, mote.To, std::min(h * h, 1.0f)));
        const float scale = cell * Size * (1 - 0.6f * Engine::Clamp01(h)) /
                            (mote.Renderer->Sprite() ? WidthOf(*mote.Renderer->Sprite()) : 1);
        mote.Renderer->GetTransform().SetLocalScale({scale, scale});
        Engine::Colour colour = _colour;
        // Zero at h = 0 and h = 1 with a peak of 0.85 halfway, so a mote neither pops in nor out.
        colour.a = 0.85f * std::sin(Engine::Pi * h);
        mote.Renderer->SetColour(colour);
    });
}

void HintGlimmer::ShowAura() {
    if (!AuraSprite || _presence <= 0.001f) {
        _aura->SetEnabled(false);
        return;
    }
    const float p = std::sin(static_cast<float>(GetWorld().GetTime().TimeSinceStart()) * 1.1f * Engine::Pi);
    const float cell = _board ? _board->CellSize() : 1;
    _aura->SetEnabled(true);
    _aura->SetSprite(AuraSprite);
    _aura->GetTransform().SetLocalPosition(CentreOf(Cell));
    const float scale = cell * AuraSize * (1 + AuraPulse * p) / WidthOf(*AuraSprite);
    _aura->GetTransform().SetLocalScale({scale, scale});
    Engine::Colour colour = _colour;
    // At full presence and the default AuraAlpha, the alpha swings between 0.238 and 0.34.
    colour.a = AuraAlpha * _presence * (0.7f + 0.3f * Engine::Clamp01(0.5f * p + 0.5f));
    _aura->SetColour(colour);
}

}  // namespace Ombrel::Game
