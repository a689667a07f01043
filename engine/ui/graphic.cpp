#include "engine/ui/graphic.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {

void Graphic::Awake() {
  rect_ = Owner().GetComponent<RectTransform>();
  if (!rect_) rect_ = &Owner().AddComponent<RectTransform>();
}

const Texture* Graphic::MainTexture(const UiBuildContext&) const { return nullptr; }

const UiMesh& Graphic::Mesh(const UiBuildContext& context) {
  const Engine::Rect rect = rect_->GetRect();
  if (dirty_ || !(rect == builtFor_) || LookChanged(context)) {
    mesh_.Clear();
    PopulateMesh(mesh_, rect, context);
    builtFor_ = rect;
    dirty_ = false;
  }
  return mesh_;
}

}  // namespace Ombrel::Engine
