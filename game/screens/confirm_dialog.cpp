#include "game/screens/confirm_dialog.h"

#include "game/screens/screen_text.h"

namespace Ombrel::Game {

void ConfirmDialog::Awake() {
    if (YesButton) YesButton->OnClick.Add([this] { Yes(); });
    if (NoButton) NoButton->OnClick.Add([this] { Hide(); });
    ScreenGroup::Awake();
}

void ConfirmDialog::Show(std::string title, std::string body, std::string yes, std::function<void()> onYes,
                         std::string no) {
    ScreenText::Set(Title, std::move(title));
    ScreenText::Set(Body, std::move(body));
    ScreenText::Set(YesLabel, std::move(yes));
    ScreenText::Set(NoLabel, std::move(no));
    _onYes = std::move(onYes);
    SetShowing(true);
}

void ConfirmDialog::Hide() {
    _onYes = nullptr;
    SetShowing(false);
}

void ConfirmDialog::Yes() {
    // Taken out first: the action may show the dialog again with a new action of its own.
    std::function<void()> action = std::move(_onYes);
    Hide();
    if (action) action();
}

}  // namespace Ombrel::Game
