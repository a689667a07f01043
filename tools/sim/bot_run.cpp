/*
 * Simulates a run frame by frame on a virtual clock in milliseconds, with no real time involved.
 * Each frame advances the session first, then settles a fallen player or boss, and only then may
 * let the bot act, so decisions see an up-to-date board.
 */
#include "tools/sim/bot_run.h"

#include <algorithm>

#include "core/boss_script.h"
#include "core/heuristic_player.h"
#include "core/rng.h"

namespace Ombrel::Sim {

using namespace Core;

BotRun PlayBotRun(const BotRunOptions& options) {
    BotRun run{BoardSession::Start(options.Seed, Ruleset()), 0};
    BoardSession& session = run.Session;
    session.BeginEncounter(BossScript::Stage(1), 0);
    // For stage 3 this passes through 2 and then 3; for stage 1 it does nothing.
    for (std::int32_t s = 2; s <= options.Stage; ++s) session.NextStage(BossScript::Stage(s), 0);

    HeuristicPlayer bot;
    Rng frames(options.Seed, 0);
    // Both ends count: 16 to 17 gives 2 lengths.
    const std::int32_t spread = options.FrameMax - options.FrameMin + 1;
    std::int32_t& tick = run.Tick;
    std::int32_t nextDecision = 0;
    while (tick < options.MaxMs) {
        // The last frame is cut short to end exactly on MaxMs.
        tick = std::min(options.MaxMs, tick + options.FrameMin + frames.NextInt(spread));
        session.Advance(tick);
        session.BossEvents.clear();
        const Encounter& fight = *session.Encounter();
        if (fight.PlayerDown()) break;
        if (fight.BossDown()) {
            if (session.Stage() < BossScript::Stages)
                session.NextStage(BossScript::Stage(session.Stage() + 1), tick);
            continue;
        }
        if (tick < nextDecision) continue;
        // Counted from this frame, not from the moment the decision fell due, so frame overshoot
        // delays later decisions too.
        nextDecision = tick + bot.ReactionMs;
        bot.Now = tick;
        if (options.AtDecision) options.AtDecision(session, tick);
        const HeuristicPlayer::Decision decision = bot.Decide(session);
        switch (decision.What) {
            case HeuristicPlayer::Decision::Act::Spend:
                session.UsePool(tick, decision.Pool, false);
                break;
            case HeuristicPlayer::Decision::Act::Move:
                session.Submit(tick, decision.Move.From, decision.Move.To);
                break;
            case HeuristicPlayer::Decision::Act::EndWeave:
                session.EndWeave(tick);
                break;
            case HeuristicPlayer::Decision::Act::Wait:
                break;
        }
        session.BossEvents.clear();
    }
    session.Log().Touch(tick);
    return run;
}

}  // namespace Ombrel::Sim
