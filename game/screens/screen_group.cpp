/*
 * Turns one flag into the group's alpha, interactability and raycast blocking, on waking and on
 * each later change.
 */
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

void ScreenGroup::SetShowing(bool showing) {
    _showing = showing;
    Apply();
}

void ScreenGroup::Apply() {
    if (!Group) return;
    Group->Alpha = _showing ? 1.0f : 0.0f;
    Group->Interactable = _showing;
    Group->BlocksRaycasts = _showing;
}

}  // namespace Ombrel::Game
