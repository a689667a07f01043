#include "engine/ui/canvas.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/ui_system.h"

namespace Ombrel::Engine {

float Canvas::ScaleFactor() const { return Scaler.ScaleFactor(screen_); }

RectTransform& Canvas::GetRectTransform() const {
  if (!rect_) rect_ = &RectTransformOf(Owner());
  return *rect_;
}

void Canvas::Awake() {
  GetRectTransform();
}

void Canvas::OnEnable() {
  system_ = &UiSystem::Of(GetWorld());
  system_->AddCanvas(*this);
  Fit(system_->ScreenSize());
}

void Canvas::OnDisable() {
  if (system_) system_->RemoveCanvas(*this);
  system_ = nullptr;
}

void Canvas::OnApplicationPause(bool paused) {
  if (paused && system_) system_->CancelPointer();
}

void Canvas::OnApplicationFocus(bool focused) {
  if (!focused && system_) system_->CancelPointer();
}

void Canvas::Fit(Vector2 screenSize) {
  screen_ = screenSize;
  const float k = Scaler.ScaleFactor(screenSize);
  RectLayout layout;  // centred on a parentless origin: the anchored position is the transform's place
  layout.AnchoredPosition = screenSize / 2;
  layout.SizeDelta = Scaler.CanvasSize(screenSize);
  GetRectTransform().SetLayout(layout);
  GetTransform().SetLocalRotation(0);
  GetTransform().SetLocalScale({k, k});
}

GroupEffect GroupsAbove(const GameObject& object) {
  GroupEffect effect;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (!group->IsActiveAndEnabled()) continue;
      effect.Alpha *= group->Alpha;
      effect.Interactable = effect.Interactable && group->Interactable;
      effect.BlocksRaycasts = effect.BlocksRaycasts && group->BlocksRaycasts;
      if (group->IgnoreParentGroups) return effect;
    }
  }
  return effect;
}

}  // namespace Ombrel::Engine
