#include "engine/ui/graphic.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {

RectTransform& Graphic::GetRectTransform() const {
  if (!rect_) rect_ = &RectTransformOf(Owner());
  return *rect_;
}

void Graphic::Awake() {
  GetRectTransform();
}

const Texture* Graphic::MainTexture(const UiBuildContext&) const { return nullptr; }

const UiMesh& Graphic::Mesh(const UiBuildContext& context) {
  const Engine::Rect rect = GetRectTransform().GetRect();
  if (dirty_ || !(rect == builtFor_) || LookChanged(context)) {
    mesh_.Clear();
    PopulateMesh(mesh_, rect, context);
    builtFor_ = rect;
    dirty_ = false;
  }
  return mesh_;
}

}  // namespace Ombrel::Engine
