// The orthographic camera: what part of the world a pass shows, and conversions between world
// points and screen pixels.
#pragma once

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/batcher.h"

#include <optional>

namespace Ombrel::Engine {

class Camera {
 public:
  // Where the camera looks: the centre of the view (z is kept but not used by 2D drawing).
  Vector3 Position;
  // Half the view's height in world units; set at run time to fit the board.
  float OrthographicSize = 5;
  // Colour the view is cleared to before drawing; no clearing when ClearColor is false.
  Color BackgroundColor = Color::Black();
  bool ClearColor = true;

  // The pixel size of what the camera draws into (the screen, or a render target).
  void SetPixelSize(int width, int height);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  // Width / height: the override when set, else the pixel size's (a height below 1 counts as 1).
  float Aspect() const;
  void SetAspectOverride(std::optional<float> aspect) { aspectOverride_ = aspect; }

  // The world area in view.
  Rect ViewRect() const;
  Matrix4 ViewProjection() const;

  // Screen points are in pixels from the lower-left corner; viewport points are 0..1.
  // The z of a point passes through unchanged.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

 private:
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  std::optional<float> aspectOverride_;
};

}  // namespace Ombrel::Engine
