/*
 * Turns pointer events into a pressed flag, and that flag plus interactability into a tint and a
 * picture. ShowLook runs after each press, release or exit and again every LateUpdate, so a change
 * to a colour, the button's flag or a group above it needs no notification.
 */
#include "engine/ui/button.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"

namespace Ombrel::Engine {

void Button::Awake() {
    if (!TargetGraphic) TargetGraphic = Owner().GetComponent<Graphic>();
    ShowLook();
}

bool Button::IsInteractable() const {
    return Interactable && GroupsAbove(Owner()).Interactable;
}

void Button::ShowLook() {
    if (!TargetGraphic) return;
    const bool interactable = IsInteractable();
    TargetGraphic->Tint = !interactable ? DisabledColour : _pressed ? PressedColour : NormalColour;
    // Losing interactability during a hold brings the rest picture back but leaves _pressed set,
    // so the pressed look returns if interactability does.
    ShowPicture(interactable && _pressed);
}

void Button::ShowPicture(bool pressed) {
    if (!PressedSprite) return;
    // Asked every frame: through the world's type record, not the language's cast.
    auto* image = TargetGraphic->As<UiImage>();
    if (!image) return;
    if (pressed && image->Sprite != PressedSprite) {
        // Saved only on the change to pressed: saving again on a later frame would store
        // PressedSprite itself and lose the original.
        _restSprite = image->Sprite;
        image->Sprite = PressedSprite;
    } else if (!pressed && image->Sprite == PressedSprite) {
        // A picture set by someone else while pressed is left as it is.
        image->Sprite = _restSprite;
    }
}

void Button::LateUpdate() {
    ShowLook();
}

void Button::OnDisable() {
    _pressed = false;
    if (!TargetGraphic) return;
    // Set directly, since ShowLook would pick DisabledColour for a button that is not
    // interactable.
    TargetGraphic->Tint = NormalColour;
    ShowPicture(false);
}

void Button::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ShowLook();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ShowLook();
}

void Button::OnPointerExit(const PointerEventData&) {
    _pressed = false;
    ShowLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

}  // namespace Ombrel::Engine
