// A pressable element: raises its click handlers when tapped while interactable, and tints its
// graphic for the normal, pressed and disabled looks; an image graphic may also show a pressed
// picture. Other components on the same object (press feedback, hold logic) hear the same pointer
// events alongside it.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace Ombrel::Engine {

// A UI control that raises its click event when pressed and released on it while interactable.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
  public:
    // Off: clicks are ignored and the graphic shows DisabledColour.
    bool Interactable = true;
    // The graphic tinted for the looks; the graphic on the button's own object when not set.
    Ref<Graphic> TargetGraphic;
    Colour NormalColour = Colour::White();
    Colour PressedColour{0.78f, 0.78f, 0.78f, 1};
    Colour DisabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    // Shown by an image graphic while the button is held down; its own picture comes back on release.
    Shared<Sprite> PressedSprite;
    // Raised on each click.
    Event<> OnClick;

    // Its own flag, and every group above it interactable.
    bool IsInteractable() const;
    // A press on it is held (and has not left it).
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void ShowLook();
    void ShowPicture(bool pressed);
    bool _pressed = false;
    // The image's picture from before the press.
    Shared<Sprite> _restSprite;
};

}  // namespace Ombrel::Engine
