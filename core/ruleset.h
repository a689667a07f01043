#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cell.h"
#include "core/pool_actions.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// Every tunable of the rules, with its default. The skill build and the lessons rewrite a Copy();
// a session only reads the one it holds. Per-type arrays follow StoneTypes::All.
struct Ruleset {
    // The ruleset's version; the session copies it into the command log.
    std::string Version = "0.2.0";
    // Columns of a dealt board.
    std::int32_t BoardWidth = 6;
    // Rows of a dealt board.
    std::int32_t BoardHeight = 6;
    // The shortest run that is a pattern.
    static constexpr std::int32_t MinPatternSize = 3;
    // The smallest pattern size that forges a special.
    std::int32_t SpecialForgeSize = 5;
    // The highest special tier a pattern forges.
    std::int32_t MaxTier = 4;
    // The farthest reach (Chebyshev distance) of the first move of a weave.
    std::int32_t FirstMoveRange = 1;
    // The farthest reach of every later move of a weave.
    std::int32_t MoveRange = 1;
    // Whether a move longer than one cell may go along a diagonal.
    bool ReachDiagonal = false;
    // Whether a move toward a cell off the board closes an open weave.
    bool EdgePushClosesWeave = true;
    // The weave window after the first move.
    std::int32_t MoveTimerStartMs = 2000;
    // How fast the window shrinks, times the square of the move count.
    std::int32_t MoveTimerQuadraticMs = 100;
    // The shortest window.
    std::int32_t MoveTimerFloorMs = 500;
    // The pay weight of a stone by its tier (index 0 a plain stone).
    std::array<std::int32_t, 5> StoneWeightByTier{1, 2, 3, 4, 5};
    // The damage an Attack group deals, in percent of its weight.
    std::int32_t AttackDamagePct = 100;
    // The percentage of an Arcane group's damage share that becomes damage.
    std::int32_t ArcaneContributionPct = 50;
    // The same for Rune (and for any type but Arcane asked through ContributionOf).
    std::int32_t RuneContributionPct = 50;
    // The weave multiplier's rise per tier fused.
    std::int32_t FusionPerTierPct = 10;
    // Whether specials caught in cascade patterns detonate.
    bool SpecialsDetonateInCascades = true;
    // The capacity of every pool before extras.
    std::int32_t PoolCapacity = 30;
    // Added to PoolCapacity per stone type.
    std::array<std::int32_t, 5> PoolCapacityExtra{0, 0, 0, 0, 0};
    // The cost of Finisher (the Attack pool's action).
    std::int32_t FinisherCost = 12;
    // Finisher's damage in percent of the amount spent.
    std::int32_t FinisherDamagePct = 150;
    // The cost of Mana Storm (Arcane).
    std::int32_t ManaStormCost = 12;
    // Mana Storm's damage in percent of the amount spent.
    std::int32_t ManaStormDamagePct = 150;
    // The cost of Restore (Vitality).
    std::int32_t RestoreCost = 12;
    // Restore's healing in percent of the amount spent.
    std::int32_t RestorePct = 100;
    // The cost of Brace (Defense).
    std::int32_t BraceCost = 12;
    // The blocks one Brace arms.
    std::int32_t BraceBlocks = 1;
    // The cost of Reweave (Rune).
    std::int32_t ReweaveCost = 12;
    // The time Reweave buys against the boss's clocks.
    std::int32_t ReweaveMs = 3000;
    // The relative weight of each stone type in the refill.
    std::array<std::int32_t, 5> SpawnWeightPct{100, 100, 100, 100, 100};
    // Stones a Defense pattern counts extra when it answers a Threat on its own cells, and extra budget for a
    // Defense pattern's remote answers.
    std::int32_t ThreatAnswerBonus = 0;
    // Vitality stones per point of health healed by a resolution (each unanswered Vitality payout heals its
    // stone count divided by this, rounded down); 0 = no healing.
    std::int32_t SalveStonesPerHealth = 0;
    // How far a Finisher during the boss's tell pushes the boss's next step back; 0 = never.
    std::int32_t BreakPushMs = 0;
    // Extra damage the boss takes while broken.
    std::int32_t BreakVulnerablePct = 0;
    // Damage returned to the boss when a block stops a threat.
    std::int32_t RipostePct = 0;
    // The part of the next hit a ward takes; Restore at full health arms a ward when above 0.
    std::int32_t WardPct = 0;
    // Afflictions a Mana Storm cleanses.
    std::int32_t DispelCount = 0;
    // Torn cells a Rune pattern restores remotely at no cost.
    std::int32_t MendVoids = 0;
    // Hollow stones a Rune pattern mends remotely at no cost.
    std::int32_t MendHollow = 0;
    // The charge each pool fires when held full; None = no charged use.
    std::array<Charge, 5> Charges{Charge::None, Charge::None, Charge::None, Charge::None, Charge::None};
    // Rampage's damage in percent of the pool spent.
    std::int32_t RampageDamagePct = 200;
    // How long Rampage lasts.
    std::int32_t RampageMs = 10000;
    // Pool points per block that Shieldstorm arms.
    std::int32_t ShieldstormGuardPerBlock = 10;
    // Bloodlust's damage in percent of the pool spent.
    std::int32_t BloodlustPoolPct = 175;
    // The percentage of the player's health that Bloodlust bleeds.
    std::int32_t BloodlustBloodPct = 30;
    // The damage per health bled, in percent.
    std::int32_t BloodlustBloodDamagePct = 200;
    // Shock's damage in percent of the pool spent.
    std::int32_t ShockDamagePct = 100;
    // How far Shock pushes the boss's next step back.
    std::int32_t ShockMs = 10000;
    // How long Stillness holds the boss's clocks.
    std::int32_t StillnessMs = 6000;
    // The player's damage per missing stone and per level when a direct answer falls short, capped at 3 ×
    // level + 1.
    std::int32_t MotesPerStone = 2;
    // The cost of a remote answer to an affliction of level 0 or less.
    std::int32_t AnswerBaseCost = 3;
    // The percentage of a hollow stone's weight that still pays.
    std::int32_t WeakenedPayPct = 50;

    // A value copy: the arrays are the copy's own, so writing it never touches this ruleset.
    Ruleset Copy() const { return *this; }

    // The cost of a pool action.
    std::int32_t CostOf(PoolAction action) const;
    // The cost of the action of a stone type's pool.
    std::int32_t CostOf(StoneType type) const;
    // A pool's capacity with its extra, never below 1.
    std::int32_t CapacityOf(StoneType type) const;
    // The charge a full pool of this type fires when held.
    Charge ChargeOf(StoneType type) const;
    // The share, in percent, of an Arcane or Rune group's damage that becomes damage.
    std::int32_t ContributionOf(StoneType type) const;
    // The pay weight of a stone by its tier.
    std::int32_t WeightOf(const Cell& cell) const;
    // The pay weight of whole stones and hollow ones, which pay only in part.
    std::int32_t WeightOf(std::int32_t whole, std::int32_t hollow) const;
    // The tier of the special a pattern of this size forges; 0 for none.
    std::int32_t TierForPatternSize(std::int32_t size) const;
    // The weave window after the n-th move of a weave; 0 before the second.
    std::int32_t WindowMsForMove(std::int32_t moveNumber) const;
    // Coordinates may come from a stored file: the test works in 64 bits.
    bool InReach(std::int64_t dx, std::int64_t dy, bool firstMove) const;
};

}  // namespace Ombrel::Core
