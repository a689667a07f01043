// The orthographic camera: what part of the world is drawn, and conversions between world points
// and screen pixels. It looks from its object's position; its pixel size follows the screen.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/batcher.h"
#include "engine/runtime/component.h"

#include <optional>

namespace Ombrel::Engine {

// An orthographic view of the world, with the maps between world and screen.
class Camera : public Component {
  public:
    // The first live camera of the world: the one the world is drawn through. nullptr when none.
    static Camera* Main(World& world);

    // Always orthographic; kept so scene code can say what it expects.
    bool Orthographic() const { return true; }
    // Half the view's height in world units; set at run time to fit the board.
    float OrthographicSize = 5;
    // Colour the view is cleared to before the world is drawn; no clearing when ClearsColour is false.
    Colour BackgroundColour = Colour::Black();
    bool ClearsColour = true;

    // Where the camera looks: its object's world position (the view's centre).
    Vector3 Position() const;
    // The pixel size of what the camera draws into; the world's screen size unless set.
    void SetPixelSize(int width, int height);
    int PixelWidth() const;
    int PixelHeight() const;
    // Width / height: the override when set, else the pixel size's (a height below 1 counts as 1).
    float Aspect() const;
    void SetAspectOverride(std::optional<float> aspect) { _aspectOverride = aspect; }

    // The world area in view.
    Rect ViewRect() const;
    Matrix4 ViewProjection() const;

    // Screen points are in pixels from the lower-left corner; viewport points are 0..1.
    // The z of a point passes through unchanged.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::optional<int> _pixelWidth;
    std::optional<int> _pixelHeight;
    std::optional<float> _aspectOverride;
};

}  // namespace Ombrel::Engine
