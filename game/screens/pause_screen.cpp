#include "game/screens/pause_screen.h"

namespace Ombrel::Game {

void PauseScreen::Awake() {
    if (ResumeButton) ResumeButton->OnClick.Add([this] { Resumed.Raise(); });
    if (MenuButton) MenuButton->OnClick.Add([this] { AskToLeave(); });
    ScreenGroup::Awake();
}

void PauseScreen::Hide() {
    SetShowing(false);
    if (Confirm) Confirm->Hide();
}

void PauseScreen::AskToLeave() {
    if (!Confirm) {
        Left.Raise();
        return;
    }
    // The dialog may outlive this screen; a leave confirmed after it is gone does nothing.
    Confirm->Show(
        "LEAVE THE RUN?", "The fight ends here and you go back to the title.", "LEAVE",
        [self = Engine::Ref<PauseScreen>(this)] {
            if (self) self->Left.Raise();
        },
        "STAY");
}

}  // namespace Ombrel::Game
