/*
 * Registers the camera with the world's render pass while it is enabled and derives its view from
 * its object's position, OrthographicSize and aspect. Nothing is cached: ViewRect is worked out on
 * each call, and the projection and all point conversions go through it, so they agree with each
 * other and follow any change at once.
 */
#include "engine/render/camera.h"

#include "engine/render/world_render_pass.h"
#include "engine/runtime/world.h"

#include <algorithm>

namespace Ombrel::Engine {

// The lookup may find no render pass, in which case there is no main camera either.
Camera* Camera::Main(World& world) {
    WorldRenderPass* rendering = world.FindService<WorldRenderPass>();
    return rendering != nullptr ? rendering->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    GetWorld().Service<WorldRenderPass>().AddCamera(this);
}

void Camera::OnDisable() {
    GetWorld().Service<WorldRenderPass>().RemoveCamera(this);
}

Vector3 Camera::Position() const {
    return GetTransform().Position();
}

void Camera::SetPixelSize(int width, int height) {
    // Sizes are kept at 1 or more, so Aspect and ScreenToWorldPoint never divide by zero.
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

int Camera::PixelWidth() const {
    return _pixelWidth ? *_pixelWidth : std::max(GetWorld().ScreenWidth(), 1);
}

int Camera::PixelHeight() const {
    return _pixelHeight ? *_pixelHeight : std::max(GetWorld().ScreenHeight(), 1);
}

float Camera::Aspect() const {
    // An override of zero or less is ignored in favour of the pixel size.
    if (_aspectOverride && *_aspectOverride > 0) return *_aspectOverride;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

// Height is fixed by OrthographicSize and width follows the aspect: size 5 at aspect 2 shows 20 by
// 10 units. The object's rotation and scale play no part.
Rect Camera::ViewRect() const {
    const Vector3 at = Position();
    const float halfHeight = OrthographicSize;
    const float halfWidth = halfHeight * Aspect();
    return {at.x - halfWidth, at.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Matrix4 Camera::ViewProjection() const {
    const Rect view = ViewRect();
    return OrthographicProjection(view.x, view.x + view.width, view.y, view.y + view.height);
}

// Divides by the view's size, so OrthographicSize must not be 0. With that 20 by 10 view centred
// on the origin, x = 5 gives (5 + 10) / 20 = 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Rect view = ViewRect();
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height, world.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Rect view = ViewRect();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

// Undoes WorldToScreenPoint by going from pixels to 0..1 and then into the view.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float width = static_cast<float>(PixelWidth());
    const float height = static_cast<float>(PixelHeight());
    return ViewportToWorldPoint({screen.x / width, screen.y / height, screen.z});
}

}  // namespace Ombrel::Engine
