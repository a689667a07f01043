/*
 * Caches a graphic's mesh between frames and refills it through the subclass's PopulateMesh only
 * when something calls for it.
 */
#include "engine/ui/graphic.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {

RectTransform& Graphic::GetRectTransform() const {
    if (!_rect) _rect = &RectTransformOf(Owner());
    return *_rect;
}

void Graphic::Awake() {
    GetRectTransform();
}

const Texture* Graphic::MainTexture(const UiBuildContext&) const {
    return nullptr;
}

const UiMesh& Graphic::Mesh(const UiBuildContext& context) {
    const Engine::Rect rect = GetRectTransform().GetRect();
    // LookChanged is tested last, so it is not called when the flag or rectangle already forces a
    // rebuild.
    if (_dirty || !(rect == _builtFor) || LookChanged(context)) {
        _mesh.Clear();
        PopulateMesh(_mesh, rect, context);
        _builtFor = rect;
        _dirty = false;
    }
    return _mesh;
}

}  // namespace Ombrel::Engine
