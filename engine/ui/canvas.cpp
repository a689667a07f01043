/*
 * Ties a canvas to its world's UI system while enabled, and sizes and scales its rectangle so that
 * its tree's world space is screen pixels. GroupsAbove is separate: it folds the canvas groups
 * from an object up to the root into one effect.
 */
#include "engine/ui/canvas.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/ui_system.h"

namespace Ombrel::Engine {

float Canvas::ScaleFactor() const {
    return Scaler.ScaleFactor(_screen);
}

RectTransform& Canvas::GetRectTransform() const {
    if (!_rect) _rect = &RectTransformOf(Owner());
    return *_rect;
}

UiSystem& Canvas::System() const {
    return UiSystem::Of(GetWorld());
}

void Canvas::Awake() {
    GetRectTransform();
}

void Canvas::OnEnable() {
    System().AddCanvas(*this);
    Fit(System().ScreenSize());
}

void Canvas::OnDisable() {
    System().RemoveCanvas(*this);
}

void Canvas::OnApplicationPause(bool paused) {
    if (paused) System().CancelPointer();
}

void Canvas::OnApplicationFocus(bool focused) {
    if (!focused) System().CancelPointer();
}

void Canvas::Fit(Vector2 screenSize) {
    // Kept for ScaleFactor(), which returns 1 until the first fit.
    _screen = screenSize;
    const float k = Scaler.ScaleFactor(screenSize);
    RectLayout layout;  // centred on a parentless origin: the anchored position is the transform's place
    layout.AnchoredPosition = screenSize / 2;
    // With the default scaler a 540 x 960 screen gives k = 0.5: 1080 x 1920 units centred at (270,
    // 480), which the scale below brings back to 540 x 960 pixels.
    layout.SizeDelta = Scaler.CanvasSize(screenSize);
    GetRectTransform().SetLayout(layout);
    GetTransform().SetLocalRotation(0);
    GetTransform().SetLocalScale({k, k});
}

GroupEffect GroupsAbove(const GameObject& object) {
    GroupEffect effect;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool ignoresParents = false;
        o->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            // A disabled group is skipped whole, its IgnoreParentGroups included. An ignoring
            // group also shuts out those visited after it on the same object.
            if (ignoresParents || !group.IsActiveAndEnabled()) return;
            effect.Alpha *= group.Alpha;
            effect.Interactable = effect.Interactable && group.Interactable;
            effect.BlocksRaycasts = effect.BlocksRaycasts && group.BlocksRaycasts;
            ignoresParents = group.IgnoreParentGroups;
        });
        if (ignoresParents) return effect;
    }
    return effect;
}

}  // namespace Ombrel::Engine
