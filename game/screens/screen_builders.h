#pragma once

#include <array>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/shared.h"
#include "engine/ui/button.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/pause_screen.h"
#include "game/screens/rankings_screen.h"
#include "game/screens/rewards_screen.h"
#include "game/screens/skills_screen.h"
#include "game/screens/tutorial_menu.h"
#include "game/screens/tutorial_panel.h"

namespace Ombrel::Game::ScreenBuilders {

// The large framed button's five pieces, laid out by a ButtonArt (the strip serves both sides).
struct FrameArt {
    Engine::Shared<Engine::Sprite> CapLeft, Strip, Middle, CapRight;
};

// The look the builders share. Every picture is optional: without one, panels and buttons are
// plain blocks of their colour.
struct ScreenArt {
    // A nine-slice plate behind panels (and buttons, when there is no button picture).
    Engine::Shared<Engine::Sprite> Plate;
    // A nine-slice button, and the picture it shows while held down.
    Engine::Shared<Engine::Sprite> Button, ButtonPressed;
    // The large framed buttons' pieces; such buttons are plain buttons without them.
    FrameArt Frame;
    // Each skill path's picture, in path order: on its tab and on its cards.
    std::array<Engine::Shared<Engine::Sprite>, 5> Emblems;
    // A soft round glow behind the selected card.
    Engine::Shared<Engine::Sprite> Glow;
    float FontSize = 44;
};

// A card's name and the band it is written on: light on near-black, to read at a glance on every card.
inline constexpr Engine::Colour CardName{236 / 255.0f, 227 / 255.0f, 207 / 255.0f, 1};
inline constexpr Engine::Colour CardNameBand{0.07f, 0.06f, 0.09f, 1};

// A button's press feedback: the press-in scale, and the pressed picture when the art has one.
void GivePress(Engine::Button& button, const ScreenArt& art);
// Lays the large frame's pieces under a button's own rectangle, kept in proportion at any width.
void GiveFrame(Engine::GameObject& button, const ScreenArt& art);
// How a button is drawn: on its own picture (the baked button, or the plate tinted `plateTint` where the
// art has none), or in the large frame where the art has one.
enum class Look { Plain, Framed };
// Makes `object` a button in that look, with its press.
Engine::Button& GiveButton(Engine::GameObject& object, const ScreenArt& art, Look look,
                           Engine::Colour plateTint);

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
// A tab with its path's emblem and name, a page and a scroll view per path holding the whole tree in
// view, a card per skill node placed by its rung (roots at the bottom) and rank, and a connector from
// each card to the card it needs. The panel shrinks to fit a short screen.
SkillsScreen& BuildSkills(Engine::GameObject& parent, const ScreenArt& art);

}  // namespace Ombrel::Game::ScreenBuilders
