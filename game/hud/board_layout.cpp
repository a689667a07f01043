#include "game/hud/board_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace Ombrel::Game {

namespace {

// Below this the board camera has not fitted the board yet.
constexpr float NoTopYet = 0.001f;

void Anchor(Engine::RectTransform& rect, Engine::Vector2 anchor, Engine::Vector2 pivot,
            Engine::Vector2 position) {
    Engine::RectLayout layout = rect.Layout();
    // Keeps the piece's size through the change of anchors.
    const Engine::Vector2 size = rect.Size();
    layout.AnchorMin = layout.AnchorMax = anchor;
    layout.Pivot = pivot;
    layout.AnchoredPosition = position;
    layout.SizeDelta = size;
    rect.SetLayout(layout);
}

// Places a piece with its top edge `top` units under the screen's top, its horizontal place kept;
// returns the depth of its bottom edge (top itself for a missing piece).
float PlaceFromTop(const Engine::Ref<Engine::RectTransform>& piece, float top) {
    if (!piece) return top;
    Anchor(*piece, {0.5f, 1}, {0.5f, 1}, {piece->AnchoredPosition().x, -top});
    return top + piece->Size().y;
}

void PlaceTopRight(const Engine::Ref<Engine::RectTransform>& piece, float top, float inset) {
    if (piece) Anchor(*piece, {1, 1}, {1, 1}, {-24 - inset, -top});
}

bool NearlyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min());
    return std::fabs(a - b) <= tolerance;
}

}  // namespace

void BoardLayout::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
}

void BoardLayout::LateUpdate() {
    const Engine::World& world = GetWorld();
    const bool resized = world.ScreenWidth() != _width || world.ScreenHeight() != _height;
    const bool moved = !Fit || !NearlyEqual(Fit->BoardTopViewportY(), _appliedFor);
    if (!resized && !moved) return;
    _width = world.ScreenWidth();
    _height = world.ScreenHeight();
    Apply();
}

void BoardLayout::Apply() {
    if (!_rect) _rect = GetComponent<Engine::RectTransform>();
    if (!Fit || !_rect) return;
    // The canvas takes a new screen size only when it is drawn; fitted now, a rotation is laid out
    // in the frame it happens.
    if (Engine::Canvas* canvas = Owner().GetComponentInParent<Engine::Canvas>())
        canvas->Fit(canvas->System().ScreenSize());
    const float h = _rect->Size().y;
    if (h > 0 && Base) {
        Anchor(*Base, {0.5f, 0}, {0.5f, 0.5f}, {0, Base->Size().y / 2});
        Fit->BottomViewportY = std::clamp((Base->Size().y - BaseOverlap) / h, 0.0f, 0.6f);
    }
    Fit->Fit();
    const float t = Fit->BoardTopViewportY();
    if (t <= NoTopYet) return;
    _appliedFor = t;

    const float a = PlaceFromTop(BossName, TopMargin);
    const float b = PlaceFromTop(BossBar, a + 6) + 2;
    PlaceFromTop(Readout, b);
    const float c = PlaceFromTop(BossValue, b);
    const float d = PlaceFromTop(Cast, c + Gap);
    PlaceFromTop(Tell, Cast ? d + 4 : c + Gap);

    PlaceTopRight(MenuButton, TopMargin, 0);
    PlaceTopRight(MusicButton, TopMargin, MenuButton ? MenuButton->Size().x + 12 : 0);

    const float boardTop = h * t;
    if (AttackOrb) {
        Anchor(*AttackOrb, {0, 0}, {0.5f, 0.5f}, {OrbInset, boardTop + OrbRise});
        if (Timer)
            Anchor(*Timer, {0, 0}, {0, 0.5f}, {OrbInset + AttackOrb->Size().x / 2 + 14, boardTop + OrbRise});
    }
    if (Callout) Anchor(*Callout, {0.5f, 0}, {0.5f, 0.5f}, {0, boardTop / 2});
    if (Backdrop) Backdrop->Cover();
}

}  // namespace Ombrel::Game
