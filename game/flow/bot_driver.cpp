/*
 * Paces a heuristic player by scaled time, hands it the current settings and the director's tick,
 * and passes each decision on to the director as a pool use, a move or a close of the weave.
 */
#include "game/flow/bot_driver.h"

#include "engine/runtime/world.h"
#include "game/flow/game_director.h"

namespace Ombrel::Game {

void BotDriver::Update() {
    if (!Director || !Director->Session() || !Director->Ready()) return;
    const double now = GetWorld().GetTime().TimeSinceStart();
    if (now < _next) return;
    // A real division: with whole milliseconds over an integer the pause would vanish.
    _next = now + ReactionMs / 1000.0;

    _player.MovesPerWeave = MovesPerWeave;
    _player.Now = Director->Tick();
    const Core::BoardSession& session = *Director->Session();
    const Core::HeuristicPlayer::Decision decision = _player.Decide(session);
    using Act = Core::HeuristicPlayer::Decision::Act;
    // The counters count requests, whatever the director makes of them. A Wait still costs the
    // full pause, since _next is already set.
    switch (decision.What) {
        case Act::Spend:
            Director->UsePool(decision.Pool, false);
            ++_spends;
            break;
        case Act::Move:
            Director->RequestMove(decision.Move.From, decision.Move.To, 0);
            ++_moves;
            break;
        case Act::EndWeave:
            Director->ResolveNow();
            break;
        case Act::Wait:
            break;
    }
}

}  // namespace Ombrel::Game
