#include "game/screens/pause_screen.h"

namespace Ombrel::Game {

void PauseScreen::Awake() {
    if (ResumeButton) ResumeButton->OnClick.Add([this] { Resumed.Raise(); });
    ScreenGroup::Awake();
}

}  // namespace Ombrel::Game
