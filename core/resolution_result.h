#pragma once

#include <cstdint>
#include <vector>

#include "core/answers.h"
#include "core/coord.h"
#include "core/pattern.h"
#include "core/payout_calculator.h"
#include "core/payout_totals.h"
#include "core/special_effects.h"
#include "core/weave_state.h"

namespace Ombrel::Core {

// The woven step or a cascade.
enum class StepKind : std::int32_t {
    Weave = 0,    // the woven step, index 0
    Cascade = 1,  // indexes 1 to 64
};

// One stone moved down its column by gravity.
struct Fall {
    // Where a stone fell from and to.
    Coord From;
    Coord To;

    bool operator==(const Fall&) const = default;
};

// One stone made by the refill; SpawnHeight counts 1 for the topmost refilled cell of its column.
struct Spawn {
    // Where a new stone appears, its type, and how far above the board it starts.
    Coord At;
    StoneType Type = StoneType::Attack;
    std::int32_t SpawnHeight = 0;

    bool operator==(const Spawn&) const = default;
};

// One step of a resolution, in the order things happened; the board view plays it back.
struct ResolutionStep {
    // Which step it is and its place in the resolution.
    StepKind Kind = StepKind::Weave;
    std::int32_t Index = 0;
    // The weave's bound patterns in the order bound, or a cascade's in finding order.
    std::vector<Pattern> Patterns;
    // One per pattern that counted a stone, in pattern order; then one per type that blasts cleared.
    std::vector<PayoutEntry> Payouts;
    std::vector<ForgedSpecial> Forged;
    // Tier detonations in board order of their cells, then fusions in the order charged.
    std::vector<Detonation> Detonations;
    std::vector<Coord> Cleared;  // each once, in board order
    std::vector<Fall> Falls;
    std::vector<Spawn> Spawns;
    PayoutTotals Totals;
    std::vector<AnswerEvent> Answers;
    std::int32_t DamageToPlayer = 0;
};

// The record of one resolution, made by the resolver and only read by everyone else.
struct ResolutionResult {
    // Why the weave closed.
    WeaveEndReason Reason = WeaveEndReason::Voluntary;
    std::vector<ResolutionStep> Steps;  // the woven step first, then the cascades in order
    std::int32_t MultiplierPct = 100;
    PayoutTotals RawTotals;
    PayoutTotals Totals;  // RawTotals scaled by MultiplierPct: what the session banks and deals
    bool BoardReformed = false;
    std::int32_t DamageToPlayer = 0;
    std::int32_t Healing = 0;

    // The steps after the woven one.
    std::int32_t CascadeCount() const {
        std::int32_t count = 0;
        for (const ResolutionStep& step : Steps)
            if (step.Kind == StepKind::Cascade) ++count;
        return count;
    }
    // The patterns of every step.
    std::int32_t PatternCount() const {
        std::size_t count = 0;
        for (const ResolutionStep& step : Steps) count += step.Patterns.size();
        return static_cast<std::int32_t>(count);
    }
};

}  // namespace Ombrel::Core
