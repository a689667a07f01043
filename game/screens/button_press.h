#pragma once

#include "engine/runtime/component.h"
#include "engine/ui/pointer_handlers.h"

namespace Ombrel::Game {

// Gives a button a quick press-in scale. On unscaled time, so it answers while the game is paused.
class ButtonPress : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerExitHandler {
  public:
    // The scale while pressed.
    float Pressed = 0.96f;
    // The time a change of 0.1 in scale takes (at least 0.01 s).
    float Seconds = 0.06f;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnPointerExit(const Engine::PointerEventData& data) override;

  protected:
    void Update() override;

  private:
    float _target = 1;
};

}  // namespace Ombrel::Game
