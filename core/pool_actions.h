#pragma once

#include <cstdint>
#include <string>

#include "core/stone_type.h"

namespace Ombrel::Core {

// One action per stone type, with the type's number.
enum class PoolAction : std::int32_t { Finisher = 0, Brace = 1, Restore = 2, ManaStorm = 3, Reweave = 4 };

// What a full pool fires when held; None = no charged use.
enum class Charge : std::int32_t {
    None = 0,
    Rampage = 1,
    Shieldstorm = 2,
    Bloodlust = 3,
    Shock = 4,
    Stillness = 5
};

// The pool actions of the stone types and their names.
struct PoolActions {
    // The action of a stone type's pool.
    static PoolAction For(StoneType type);
    // The word shown for an action, and for a charge (empty for none).
    static std::string Name(PoolAction action);
    static std::string Name(Charge charge);
};

}  // namespace Ombrel::Core
