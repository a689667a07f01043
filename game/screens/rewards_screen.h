#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/progression/career.h"
#include "engine/runtime/event.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/screen_group.h"
#include "game/screens/screen_text.h"

namespace Ombrel::Game {

// The challenges with the skill-point header, and the career reset behind a confirm dialog. The
// one screen that changes a record: a reset is made on the bound career in place and saved.
class RewardsScreen : public ScreenGroup {
  public:
    // One challenge line, set in the scene: the words are the scene's, the code only colours them.
    struct Row {
        std::string Id;
        Engine::Ref<Engine::Label> Title;
        Engine::Ref<Engine::Label> Points;
    };

    Engine::Ref<Engine::Label> Header;
    // Bound to Hide.
    Engine::Ref<Engine::Button> CloseButton;
    // Bound to the reset request.
    Engine::Ref<Engine::Button> ResetButton;
    // Guards the reset; without one the reset runs at once.
    Engine::Ref<ConfirmDialog> Confirm;
    Engine::Ref<Engine::ScrollView> Scroll;
    std::vector<Row> Rows;
    // Title of a completed challenge.
    Engine::Colour Done = ScreenText::Rgb(236, 227, 207);
    // Points of a completed challenge.
    Engine::Colour DoneGold = ScreenText::Rgb(232, 197, 106);
    // Title and points of an open challenge.
    Engine::Colour Open = ScreenText::Rgb(154, 143, 122);
    // Raised after a reset; the title sets it.
    Engine::Event<> Changed;

    // Binds the career (shared with the title, which sees a reset), shows, redraws and scrolls to
    // the top.
    void Show(std::shared_ptr<Core::Career> career);
    // Hides, and hides the confirm dialog, dropping its pending reset.
    void Hide();
    // Asks for the reset through the dialog, or resets at once without one.
    void RequestReset();
    bool ConfirmingReset() const { return Confirm && Confirm->Showing(); }

  protected:
    void Awake() override;

  private:
    void Redraw();
    void Reset();

    std::shared_ptr<Core::Career> _career;
};

}  // namespace Ombrel::Game
