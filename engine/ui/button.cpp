#include "engine/ui/button.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/canvas.h"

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
    TargetGraphic->Tint = !IsInteractable() ? DisabledColour : _pressed ? PressedColour : NormalColour;
}

void Button::LateUpdate() {
    ShowLook();
}

void Button::OnDisable() {
    _pressed = false;
    if (TargetGraphic) TargetGraphic->Tint = NormalColour;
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
