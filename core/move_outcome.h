#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/coord.h"
#include "core/fusion_recipe.h"
#include "core/pattern.h"
#include "core/resolution_result.h"
#include "core/weave_state.h"

namespace Ombrel::Core {

// What the session made of a move.
enum class MoveVerdict : std::int32_t {
    Rejected = 0,
    Accepted = 1,
    Fusion = 2,
    ClosingMove = 3,
    ForcedClose = 4,
    // Closed by request, timer or detonation.
    Resolved = 5,
};

// Why a move was rejected.
enum class RejectReason : std::int32_t {
    None = 0,
    SameCell = 1,
    OutOfBounds = 2,
    OutOfRange = 3,
    VoidCell = 4,
    NoStone = 5,
    FrozenStone = 6,
    FirstMoveMustWeave = 7,
    NoRecipe = 8,
};

// The result of a move, a request to end the weave, or a weave the clock closed.
struct MoveOutcome {
    MoveVerdict Verdict = MoveVerdict::Rejected;
    RejectReason Reason = RejectReason::None;
    Coord From;
    Coord To;
    bool SwapExecuted = false;
    // The moved stone that makes the pattern.
    Coord ActiveStone;
    // The patterns this move bound or extended.
    std::vector<Pattern> BoundNow;
    std::optional<FusionRecipe> Recipe;
    bool WeaveEnded = false;
    WeaveEndReason EndReason = WeaveEndReason::Voluntary;
    std::optional<ResolutionResult> Resolution;
    // The move's number in its weave, the window it opened and when that runs out.
    std::int32_t MoveNumber = 0;
    std::int32_t WindowMs = 0;
    std::int32_t DeadlineTick = 0;
};

}  // namespace Ombrel::Core
