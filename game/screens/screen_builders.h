#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/runtime/game_object.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/pause_screen.h"
#include "game/screens/rankings_screen.h"
#include "game/screens/rewards_screen.h"
#include "game/screens/skills_screen.h"
#include "game/screens/tutorial_menu.h"
#include "game/screens/tutorial_panel.h"

namespace Ombrel::Game::ScreenBuilders {

// The look the builders share. Every picture is optional: without one, panels and buttons are
// plain blocks of their colour.
struct ScreenArt {
    // A nine-slice plate behind panels and buttons.
    std::shared_ptr<const Engine::Sprite> Plate;
    // The rune card picture; the plate when not set.
    std::shared_ptr<const Engine::Sprite> Card;
    // A soft round glow behind the selected card.
    std::shared_ptr<const Engine::Sprite> Glow;
    float FontSize = 44;
};

// Each builder makes a screen's objects under the parent (a canvas or a page of one), covering it,
// and wires every reference the screen reads. Call them inside a World::BuildScope, as scene
// builders run, so the screens wake with their references set.
PauseScreen& BuildPause(Engine::GameObject& parent, const ScreenArt& art);
ConfirmDialog& BuildConfirm(Engine::GameObject& parent, const ScreenArt& art);
RankingsScreen& BuildRankings(Engine::GameObject& parent, const ScreenArt& art, int rows = 10);
// A row per challenge, in table order, with its title and points; `confirm` guards the reset.
RewardsScreen& BuildRewards(Engine::GameObject& parent, const ScreenArt& art, ConfirmDialog* confirm);
// A lesson button per lesson, in lesson order, and the button for the whole chain.
TutorialMenu& BuildTutorialMenu(Engine::GameObject& parent, const ScreenArt& art);
// How far below the top the lesson panel hangs: under the board scene's corner buttons (26 units down,
// 100 tall).
inline constexpr float LessonPanelTop = 150;
TutorialPanel& BuildTutorialPanel(Engine::GameObject& parent, const ScreenArt& art);
// A tab, a scrolling page and a scroll view per path, and a card per skill node placed by its rung
// (roots at the bottom) and rank.
SkillsScreen& BuildSkills(Engine::GameObject& parent, const ScreenArt& art);

}  // namespace Ombrel::Game::ScreenBuilders
