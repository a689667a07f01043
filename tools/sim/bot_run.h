#pragma once

#include <cstdint>
#include <functional>

#include "core/board_session.h"

namespace Ombrel::Sim {

struct BotRunOptions {
    std::uint64_t Seed = 0;
    // The boss the run starts with; the stages before it are passed at tick 0, as the game does.
    std::int32_t Stage = 1;
    std::int32_t MaxMs = 600000;
    // Frame lengths are drawn from this range by a generator seeded with the run's seed.
    std::int32_t FrameMin = 16;
    std::int32_t FrameMax = 17;
    // Called at every decision point, just before the bot decides, with the session and the tick: a
    // watcher may search the same position (the searches only read the session).
    std::function<void(const Core::BoardSession&, std::int32_t)> AtDecision = {};
};

struct BotRun {
    Core::BoardSession Session;
    std::int32_t Tick = 0;
};

// Plays one run as the game's bot does: the session advanced every frame, one decision every
// reaction time of board time, a fallen boss followed by the next stage, until the player falls
// or the time is up. The log's end tick is the run's last tick.
BotRun PlayBotRun(const BotRunOptions& options);

}  // namespace Ombrel::Sim
