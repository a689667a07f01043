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
class Ruleset {
public:
    std::string Version = "0.2.0";
    std::int32_t BoardWidth = 6;
    std::int32_t BoardHeight = 6;
    static constexpr std::int32_t MinPatternSize = 3;
    std::int32_t SpecialForgeSize = 5;
    std::int32_t MaxTier = 4;
    std::int32_t FirstMoveRange = 1;
    std::int32_t MoveRange = 1;
    bool ReachDiagonal = false;
    bool EdgePushClosesWeave = true;
    std::int32_t MoveTimerStartMs = 2000;
    std::int32_t MoveTimerQuadraticMs = 100;
    std::int32_t MoveTimerFloorMs = 500;
    std::array<std::int32_t, 5> StoneWeightByTier{1, 2, 3, 4, 5};
    std::int32_t AttackDamagePct = 100;
    std::int32_t ArcaneContributionPct = 50;
    std::int32_t RuneContributionPct = 50;
    std::int32_t FusionPerTierPct = 10;
    bool SpecialsDetonateInCascades = true;
    std::int32_t PoolCapacity = 30;
    std::array<std::int32_t, 5> PoolCapacityExtra{0, 0, 0, 0, 0};
    std::int32_t FinisherCost = 12;
    std::int32_t FinisherDamagePct = 150;
    std::int32_t ManaStormCost = 12;
    std::int32_t ManaStormDamagePct = 150;
    std::int32_t RestoreCost = 12;
    std::int32_t RestorePct = 100;
    std::int32_t BraceCost = 12;
    std::int32_t BraceBlocks = 1;
    std::int32_t ReweaveCost = 12;
    std::int32_t ReweaveMs = 3000;
    std::array<std::int32_t, 5> SpawnWeightPct{100, 100, 100, 100, 100};
    std::int32_t ThreatAnswerBonus = 0;
    std::int32_t SalveStonesPerHealth = 0;
    std::int32_t BreakPushMs = 0;
    std::int32_t BreakVulnerablePct = 0;
    std::int32_t RipostePct = 0;
    std::int32_t WardPct = 0;
    std::int32_t DispelCount = 0;
    std::int32_t MendVoids = 0;
    std::int32_t MendHollow = 0;
    std::array<Charge, 5> Charges{Charge::None, Charge::None, Charge::None, Charge::None, Charge::None};
    std::int32_t RampageDamagePct = 200;
    std::int32_t RampageMs = 10000;
    std::int32_t ShieldstormGuardPerBlock = 10;
    std::int32_t BloodlustPoolPct = 175;
    std::int32_t BloodlustBloodPct = 30;
    std::int32_t BloodlustBloodDamagePct = 200;
    std::int32_t ShockDamagePct = 100;
    std::int32_t ShockMs = 10000;
    std::int32_t StillnessMs = 6000;
    std::int32_t MotesPerStone = 2;
    std::int32_t AnswerBaseCost = 3;
    std::int32_t WeakenedPayPct = 50;

    // A value copy: the arrays are the copy's own, so writing it never touches this ruleset.
    Ruleset Copy() const { return *this; }

    std::int32_t CostOf(PoolAction action) const;
    std::int32_t CostOf(StoneType type) const;
    std::int32_t CapacityOf(StoneType type) const;
    Charge ChargeOf(StoneType type) const;
    std::int32_t ContributionOf(StoneType type) const;
    std::int32_t WeightOf(const Cell& cell) const;
    std::int32_t WeightOf(std::int32_t whole, std::int32_t hollow) const;
    std::int32_t TierForPatternSize(std::int32_t size) const;
    std::int32_t WindowMsForMove(std::int32_t moveNumber) const;
    // Coordinates may come from a stored file: the test works in 64 bits.
    bool InReach(std::int64_t dx, std::int64_t dy, bool firstMove) const;
};

}  // namespace Ombrel::Core
