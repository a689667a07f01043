#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression/build.h"
#include "core/progression/career.h"
#include "core/progression/skills.h"
#include "engine/runtime/event.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "game/screens/screen_group.h"
#include "game/screens/screen_text.h"

namespace Ombrel::Game {

// The skill tree: a tab and a page of rune cards per path, a detail area for the selected node,
// and the take and undo buttons. The one place where skill points are placed and withdrawn; each
// change is saved through the career store before the title hears of it.
class SkillsScreen : public ScreenGroup {
  public:
    // A path's tab, set in the scene.
    struct Tab {
        Core::SkillPath Path = Core::SkillPath::Momentum;
        Engine::Ref<Engine::Button> Button;
        Engine::Ref<Engine::UiImage> Emblem;
        Engine::Ref<Engine::Label> Points;
        // Shown under the open tab.
        Engine::Ref<Engine::UiImage> Marker;
    };
    // A node's rune card, set in the scene. Path, Rung and Rank describe it for the scene; the
    // screen reads the id and the pictures.
    struct Card {
        std::string Id;
        Core::SkillPath Path = Core::SkillPath::Momentum;
        Core::Rung Rung = Core::Rung::Root;
        int Rank = 1;
        Engine::Ref<Engine::Button> Button;
        Engine::Ref<Engine::UiImage> Art;
        Engine::Ref<Engine::UiImage> Lit;
        Engine::Ref<Engine::UiImage> Glow;
    };

    // The points line.
    Engine::Ref<Engine::Label> Header;
    std::vector<Tab> Tabs;
    std::vector<Card> Cards;
    // One per path, indexed by the path; only the open one is active.
    std::vector<Engine::Ref<Engine::GameObject>> Pages;
    // One per path, indexed by the path.
    std::vector<Engine::Ref<Engine::ScrollView>> Scrolls;
    Engine::Ref<Engine::Label> DetailName;
    Engine::Ref<Engine::Label> DetailLine;
    Engine::Ref<Engine::Label> DetailPrice;
    Engine::Ref<Engine::Button> TakeButton;
    // "TAKE", or why the node cannot be taken.
    Engine::Ref<Engine::Label> TakeLabel;
    Engine::Ref<Engine::Button> UndoButton;
    Engine::Ref<Engine::Label> UndoLabel;
    Engine::Ref<Engine::Button> CloseButton;
    // The price line.
    Engine::Colour Harm = ScreenText::Rgb(224, 74, 90);
    // A card that can be taken, or is held back only by points or by the charge limit.
    Engine::Colour CardOpen = Engine::Colour::White();
    Engine::Colour CardTaken = Engine::Colour::White();
    Engine::Colour CardLocked{0.42f, 0.40f, 0.44f, 1};
    // The emblem of a tab that is neither open nor holds points.
    Engine::Colour TabIdle{0.55f, 0.52f, 0.50f, 1};
    Engine::Colour TabLit = Engine::Colour::White();
    Engine::Colour PointsIdle = ScreenText::Rgb(154, 143, 122);
    Engine::Colour PointsLit = ScreenText::Rgb(232, 197, 106);
    // Raised after a take or an undo, once the career is saved; the title sets it.
    Engine::Event<> Changed;

    // Binds the career (shared with the title, which sees every change), clears the selection and
    // shows the path that was open.
    void Show(std::shared_ptr<Core::Career> career);
    void Hide() { SetShowing(false); }
    // Opens a path's page; a change of path clears the selection.
    void ShowPath(Core::SkillPath path);
    // Selects a node (an unknown id selects none).
    void Select(std::string_view nodeId);
    // Takes the selected node when the build rules allow it.
    void Take();
    // Withdraws the latest placement when one may be undone.
    void Undo();
    // Draws everything from the career.
    void Redraw();

    Core::SkillPath Open() const { return _open; }
    const std::optional<std::string>& Selected() const { return _selected; }

    // The take button's words for a refusal.
    static std::string Word(Core::BuildRefusal why);

  protected:
    void Awake() override;

  private:
    void RedrawTab(const Tab& tab, const Core::Build& build) const;
    void RedrawCard(const Card& card, const Core::Build& build) const;
    void RedrawDetail();
    void ScrollToRoots(Core::SkillPath path);

    std::shared_ptr<Core::Career> _career;
    Core::SkillPath _open = Core::SkillPath::Momentum;
    std::optional<std::string> _selected;
    // Whether the screen has set each path's scroll yet: a page opens at its roots the first time.
    std::array<bool, 5> _placed{};
};

}  // namespace Ombrel::Game
