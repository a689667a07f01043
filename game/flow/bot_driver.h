#pragma once
// A development aid that plays the board scene by itself: it asks the heuristic player what to do
// and hands the answer to the director through the same operations the drag input and the pool
// vessels reach, one decision at a time at a fixed pace of scaled game time.

#include "core/heuristic_player.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"

namespace Ombrel::Game {

class GameDirector;

class BotDriver : public Engine::Component {
  public:
    Engine::Ref<GameDirector> Director;
    // Milliseconds of scaled game time between two decisions.
    int ReactionMs = 900;
    // Moves made in one weave before the bot closes it.
    int MovesPerWeave = 3;

    int Moves() const { return _moves; }
    int Spends() const { return _spends; }

    // The scaled time, in seconds, from which the next decision may be taken.
    double NextDecisionAt() const { return _next; }

  protected:
    void Update() override;

  private:
    Core::HeuristicPlayer _player;
    double _next = 0;
    int _moves = 0;
    int _spends = 0;
};

}  // namespace Ombrel::Game
