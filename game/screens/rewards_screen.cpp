/*
 * Holds a shared career and paints the header and the challenge rows from it, both on showing and
 * after a reset. A reset goes from the button to RequestReset, through the dialog if there is one,
 * and ends in Reset, which changes the career, saves it, redraws and tells the listeners.
 */
#include "game/screens/rewards_screen.h"

#include "game/storage/career_store.h"

namespace Ombrel::Game {

void RewardsScreen::Awake() {
    if (CloseButton) CloseButton->OnClick.Add([this] { Hide(); });
    if (ResetButton) ResetButton->OnClick.Add([this] { RequestReset(); });
    ScreenGroup::Awake();
}

void RewardsScreen::Show(std::shared_ptr<Core::Career> career) {
    _career = std::move(career);
    SetShowing(true);
    Redraw();
    if (Scroll) Scroll->SetVerticalNormalizedPosition(1);
}

void RewardsScreen::Hide() {
    SetShowing(false);
    if (Confirm) Confirm->Hide();
}

void RewardsScreen::RequestReset() {
    if (!_career) return;
    if (!Confirm) {
        Reset();
        return;
    }
    // The dialog may outlive this screen; a reset confirmed after it is gone does nothing.
    Confirm->Show(
        "RESET THE CAREER?",
        "This takes everything: the build, the skill points, every challenge, and the rung you "
        "reached. The ladder starts again from the first boss.",
        "RESET",
        [self = Engine::Ref<RewardsScreen>(this)] {
            if (self) self->Reset();
        },
        "KEEP");
}

void RewardsScreen::Reset() {
    // Checked again because a confirmed reset runs later than its request; it acts on the career
    // bound at that moment.
    if (!_career) return;
    _career->Reset();
    CareerStore::Save(*_career);
    Redraw();
    // Raised last, so listeners read the career after its reset and the redraw.
    Changed.Raise();
}

void RewardsScreen::Redraw() {
    if (!_career) return;
    const Core::Career& career = *_career;
    if (Header) {
        std::string text = "SKILL POINTS  " + std::to_string(career.Budget()) + " / " +
                           std::to_string(career.Rules().SkillPointCap);
        // The earned total is added only when the budget cuts it: 20 of 23 earned points adds "23
        // earned".
        if (career.Budget() < career.Earned()) {
            text += std::string(ScreenText::Dot) + std::to_string(career.Earned()) + " earned";
        }
        Header->Text = std::move(text);
    }
    for (const Row& row : Rows) {
        const bool completed = career.Completed(row.Id);
        ScreenText::Paint(row.Title, completed ? Done : Open);
        ScreenText::Paint(row.Points, completed ? DoneGold : Open);
    }
}

}  // namespace Ombrel::Game
