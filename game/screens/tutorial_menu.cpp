/*
 * Binds the buttons to Chosen or Hide once, on waking, so they must be set before then; a choice
 * alone does not hide the menu.
 */
#include "game/screens/tutorial_menu.h"

namespace Ombrel::Game {

void TutorialMenu::Awake() {
    for (std::size_t i = 0; i < LessonButtons.size(); ++i) {
        const int lesson = static_cast<int>(i);
        if (LessonButtons[i]) LessonButtons[i]->OnClick.Add([this, lesson] { Chosen.Raise(lesson); });
    }
    if (AllButton) AllButton->OnClick.Add([this] { Chosen.Raise(-1); });
    if (CloseButton) CloseButton->OnClick.Add([this] { Hide(); });
    ScreenGroup::Awake();
}

}  // namespace Ombrel::Game
