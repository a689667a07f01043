/*
 * Fills the caption and progress labels; neither call shows the panel, so the text can be set
 * while it is hidden.
 */
#include "game/screens/tutorial_panel.h"

#include "game/screens/screen_text.h"

namespace Ombrel::Game {

void TutorialPanel::Say(std::string_view caption) {
    ScreenText::Set(Caption, std::string(caption));
}

void TutorialPanel::Mark(std::string_view lesson, int step, int steps) {
    ScreenText::Set(Progress, ScreenText::Upper(lesson) + std::string(ScreenText::Dot) +
                                  std::to_string(step) + " / " + std::to_string(steps));
}

}  // namespace Ombrel::Game
