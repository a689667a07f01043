/*
 * Maps points into a rectangle's own space, whose origin is the pivot. World points seen by a
 * camera become screen points first, then go through the rectangle's local-to-world matrix like
 * any other screen point.
 */
#include "engine/ui/rect_mapping.h"

#include "engine/render/camera.h"
#include "engine/runtime/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Engine {

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen) {
    return ScreenPointToLocalPoint(rect.GetTransform().LocalToWorld(), screen);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screen);
    // The test runs in the rectangle's own space, so its rotation and scale are accounted for; a
    // point that cannot be mapped counts as outside.
    return local && rect.GetRect().Contains(*local);
}

std::optional<Vector2> WorldPointToLocalPointInRectangle(const Camera* camera, Vector3 world,
                                                         const RectTransform& rect) {
    if (!camera) return std::nullopt;
    return ScreenPointToLocalPointInRectangle(rect, camera->WorldToScreenPoint(world).XY());
}

Vector2 WorldPositionInRectangle(const Transform& of, const RectTransform& rect) {
    return rect.GetTransform().InverseTransformPoint(of.Position()).XY();
}

}  // namespace Ombrel::Engine
