#include "engine/ui/button.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/canvas.h"

namespace Ombrel::Engine {

void Button::Awake() {
  if (!TargetGraphic) TargetGraphic = Owner().GetComponent<Graphic>();
  ShowLook();
}

bool Button::IsInteractable() const { return Interactable && GroupsAbove(Owner()).Interactable; }

void Button::ShowLook() {
  if (!TargetGraphic) return;
  TargetGraphic->Tint = !IsInteractable() ? DisabledColor : pressed_ ? PressedColor : NormalColor;
}

void Button::LateUpdate() { ShowLook(); }

void Button::OnDisable() {
  pressed_ = false;
  if (TargetGraphic) TargetGraphic->Tint = NormalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
  ShowLook();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ShowLook();
}

void Button::OnPointerExit(const PointerEventData&) {
  pressed_ = false;
  ShowLook();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Raise();
}

}  // namespace Ombrel::Engine
