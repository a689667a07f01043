#include "engine/render/camera.h"

#include <algorithm>

namespace Ombrel::Engine {

void Camera::SetPixelSize(int width, int height) {
  pixelWidth_ = std::max(width, 1);
  pixelHeight_ = std::max(height, 1);
}

float Camera::Aspect() const {
  if (aspectOverride_ && *aspectOverride_ > 0) return *aspectOverride_;
  return static_cast<float>(pixelWidth_) / static_cast<float>(std::max(pixelHeight_, 1));
}

Rect Camera::ViewRect() const {
  const float halfHeight = OrthographicSize;
  const float halfWidth = halfHeight * Aspect();
  return {Position.x - halfWidth, Position.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Matrix4 Camera::ViewProjection() const {
  const Rect view = ViewRect();
  return OrthographicProjection(view.x, view.x + view.width, view.y, view.y + view.height);
}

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
  return {viewport.x * pixelWidth_, viewport.y * pixelHeight_, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint({screen.x / pixelWidth_, screen.y / pixelHeight_, screen.z});
}

}  // namespace Ombrel::Engine
