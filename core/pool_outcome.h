#pragma once

#include <cstdint>
#include <vector>

#include "core/coord.h"
#include "core/pool_actions.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// Why a pool use was refused.
enum class PoolRefusal : std::int32_t { None = 0, NotEnough = 1, NotFull = 2, NoCharge = 3 };

// The result of one pool use, plain or charged. Action is filled even when the use is refused
// or charged, so the caller can always name the pool's action.
struct PoolOutcome {
    bool Used = false;
    PoolRefusal Reason = PoolRefusal::None;
    StoneType Type = StoneType::Attack;
    PoolAction Action = PoolAction::Finisher;
    std::int32_t Spent = 0;
    bool Charged = false;
    Core::Charge Charge = Core::Charge::None;
    // Before any vulnerability bonus the boss applies on top.
    std::int32_t Damage = 0;
    std::int32_t Healed = 0;
    std::int32_t BoughtMs = 0;
    std::int32_t Blocks = 0;
    bool Staggered = false;
    bool Warded = false;
    std::int32_t Blood = 0;
    // Cells whose arcane threats a Mana Storm cleansed, in cleansing order.
    std::vector<Coord> Cleansed;
};

}  // namespace Ombrel::Core
