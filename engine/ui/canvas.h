// The root of a UI tree drawn over the world, and the components that shape how its subtree is
// drawn and touched: groups (shared alpha, interactable, input blocking) and rectangle masks.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Engine {

class UiSystem;

// How a canvas is placed: always over the screen, after the world.
enum class CanvasRenderMode { ScreenSpaceOverlay };

// A screen-overlay canvas: its rectangle covers the screen in UI units scaled to a reference
// resolution (one unit = one screen pixel times ScaleFactor()); world space of its tree is screen pixels.
class Canvas : public Component {
  public:
    // How the canvas scales with the screen.
    CanvasScaler Scaler;
    // Canvases draw in ascending order, later ones over earlier ones (ties in the order enabled).
    int SortingOrder = 0;

    // Canvases draw over the screen.
    CanvasRenderMode RenderMode() const { return CanvasRenderMode::ScreenSpaceOverlay; }
    // Screen pixels per UI unit now.
    float ScaleFactor() const;
    // The canvas's rectangle (added with the canvas when the object has none).
    RectTransform& GetRectTransform() const;
    // Sizes the canvas's rectangle to the screen: done by the UI system every frame before layout.
    void Fit(Vector2 screenSize);
    // The world's UI system, which draws the canvas while it is enabled.
    UiSystem& System() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A press held while the app leaves the foreground or loses focus ends without a click.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    mutable Ref<RectTransform> _rect;  // found (or added) on first need, also before the component wakes
    Vector2 _screen{};
};

// Fades, disables and lets touches through a whole subtree at once.
class CanvasGroup : public Component {
  public:
    // Multiplies the alpha of everything drawn beneath.
    float Alpha = 1;
    // Buttons beneath answer only while every group above them is interactable.
    bool Interactable = true;
    // Off: nothing beneath catches the pointer, which goes on to whatever lies under the subtree.
    bool BlocksRaycasts = true;
    // On: the groups above this one are not applied beneath it.
    bool IgnoreParentGroups = false;
};

// The combined effect of the enabled groups on an object and its ancestors.
struct GroupEffect {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};
GroupEffect GroupsAbove(const GameObject& object);

// Clips what its subtree draws, and where it can be touched, to its rectangle (kept upright on the screen).
class RectMask : public Component {};

}  // namespace Ombrel::Engine
