/*
 * Places the frame's pieces by anchors and offsets, once on enabling and again whenever LateUpdate
 * finds a size other than the one last applied; after changing a piece or a native measure, call
 * Apply.
 */
#include "game/screens/button_art.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

namespace {
void Place(Engine::RectTransform* piece, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
           const Engine::Vector2* pivot, float left, float right) {
    if (!piece) return;
    piece->SetAnchors(anchorMin, anchorMax);
    if (pivot) piece->SetPivot(*pivot);
    piece->SetOffsetMin({left, 0});
    piece->SetOffsetMax({right, 0});
}
}  // namespace

void ButtonArt::OnEnable() {
    Apply();
}

void ButtonArt::LateUpdate() {
    const auto* rect = GetComponent<Engine::RectTransform>();
    if (rect && rect->Size() != _appliedFor) Apply();
}

void ButtonArt::Apply() {
    const auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Noted before the height check, so an empty rectangle is not tried again until its size
    // changes.
    _appliedFor = rect->Size();
    const float h = _appliedFor.y;
    if (h <= 0) return;
    // At a height of 80 against the native 160, k is 0.5: caps 60 wide, middle reaching 10.25 to
    // each side.
    const float k = h / std::max(ArtHeight, 1.0f);
    const float e = End * k;
    const float m = MidWidth * k / 2;
    const Engine::Vector2 left{0, 0.5f}, right{1, 0.5f}, middle{0.5f, 0.5f};
    Place(EndL.Get(), {0, 0}, {0, 1}, &left, 0, e);
    Place(EndR.Get(), {1, 0}, {1, 1}, &right, -e, 0);
    Place(Mid.Get(), {0.5f, 0}, {0.5f, 1}, &middle, -m, m);
    // The strips reach 1 unit under each neighbour so that no seam shows between pieces.
    Place(StripL.Get(), {0, 0}, {0.5f, 1}, nullptr, e - 1, 1 - m);
    Place(StripR.Get(), {0.5f, 0}, {1, 1}, nullptr, m - 1, 1 - e);
}

}  // namespace Ombrel::Game
