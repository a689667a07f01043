#pragma once
// A developer's stage picker: the board starts runs at the picked stage. It works only in the
// development host or a development build, so a player's phone always starts where the title says.

#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"

namespace Ombrel::Engine {
class Label;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

class StageDebug : public Engine::Component {
  public:
    static constexpr std::string_view PrefKey = "ombrel.debug.stage";

    // Shows the picked stage; optional.
    Engine::Ref<Engine::Label> Label;

    // Inside the development host or in a development build of the current world; false without one.
    static bool Allowed();
    // The picked stage, 1..5; always 1 when not allowed.
    static int Wanted();
    // Picks a stage (clamped to 1..5); kept without a flush, as a picker is tapped often.
    static void Set(int stage);

    // The next stage, 5 wrapping to 1.
    void Next();
    void Show();

  protected:
    void Awake() override;
};

}  // namespace Ombrel::Game
