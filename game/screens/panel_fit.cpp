/*
 * Recomputes one uniform scale from the panel's and the parent's sizes on enabling and again in
 * each late update, and writes it only when it differs.
 */
#include "game/screens/panel_fit.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

float PanelFit::ScaleFor(Engine::Vector2 panel, Engine::Vector2 parent) {
    if (panel.x <= 0 || panel.y <= 0 || parent.x <= 0 || parent.y <= 0) return 1;
    // A 760 by 860 panel in a 1000 by 430 parent gets min(1, 1.32, 0.5) = 0.5.
    return std::min({1.0f, parent.x / panel.x, parent.y / panel.y});
}

void PanelFit::OnEnable() {
    Apply();
}

void PanelFit::LateUpdate() {
    Apply();
}

void PanelFit::Apply() {
    auto* rect = GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    const float scale = ScaleFor(rect->Size(), parent->Size());
    if (GetTransform().LocalScale().x != scale) GetTransform().SetLocalScale({scale, scale});
}

}  // namespace Ombrel::Game
