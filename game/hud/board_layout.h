#pragma once
// Places the HUD around the board: the base panel on the bottom edge (telling the board camera how
// much of the screen it takes), the boss bar, readouts, cast runes and tell line stacked from the
// top, the menu and music buttons in the top-right corner, the attack orb and countdown just above
// the board's top edge and the callout halfway up the board. It sits on the HUD canvas's
// full-screen rectangle, which must match the camera's viewport: the layout measures both in the
// same screen, so a canvas that did not cover the whole screen would put the pieces off the board.
// It runs late in a frame whenever the screen size or the board's top edge changes.

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_camera.h"
#include "game/hud/boss_backdrop.h"

namespace Ombrel::Game {

class BoardLayout : public Engine::Component {
  public:
    Engine::Ref<BoardCamera> Fit;
    Engine::Ref<Engine::RectTransform> Base;  // the bottom panel under the vessels
    Engine::Ref<Engine::RectTransform> AttackOrb, Timer;
    float OrbInset = 96;     // the orb's distance from the left edge
    float OrbRise = 30;      // the orb's height above the board's top edge
    float BaseOverlap = 58;  // how far the board may overlap the base panel
    // The pieces placed from the top.
    Engine::Ref<Engine::RectTransform> Callout, Cast, BossName, BossBar, BossValue, MenuButton, MusicButton,
        Readout, Tell;
    Engine::Ref<BossBackdrop> Backdrop;  // told to cover the screen again after each layout
    float Gap = 14;                      // between the boss value and the cast runes
    float TopMargin = 26;                // above the boss name and the top-right buttons

    // Lays the HUD out now.
    void Apply();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    Engine::Ref<Engine::RectTransform> _rect;
    int _width = 0, _height = 0;
    float _appliedFor = -1;
};

}  // namespace Ombrel::Game
