#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/screens/screen_group.h"

namespace Ombrel::Game {

// The caption panel over the board during a lesson.
class TutorialPanel : public ScreenGroup {
  public:
    Engine::Ref<Engine::Label> Caption;
    Engine::Ref<Engine::Label> Progress;
    // The tutorial runner binds it.
    Engine::Ref<Engine::Button> SkipButton;

    void Show() { SetShowing(true); }
    void Hide() { SetShowing(false); }
    // The caption shows the text.
    void Say(std::string_view caption);
    // "LESSON TITLE   ·   step / steps".
    void Mark(std::string_view lesson, int step, int steps);
};

}  // namespace Ombrel::Game
