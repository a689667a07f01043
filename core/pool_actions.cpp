/*
 * Switches turn a stone type into its pool action, and actions and charges into the words shown
 * for them. No state is kept, and each switch ends in a default, so a value that matches no
 * enumerator still gets a result.
 */
#include "core/pool_actions.h"

namespace Ombrel::Core {

PoolAction PoolActions::For(StoneType type) {
    switch (type) {
        case StoneType::Attack:
            return PoolAction::Finisher;
        case StoneType::Defense:
            return PoolAction::Brace;
        case StoneType::Vitality:
            return PoolAction::Restore;
        case StoneType::Arcane:
            return PoolAction::ManaStorm;
        // Takes the one stone type not named above, whose pool is Resonance.
        default:
            return PoolAction::Reweave;
    }
}

std::string PoolActions::Name(PoolAction action) {
    switch (action) {
        case PoolAction::Finisher:
            return "Finisher";
        case PoolAction::Brace:
            return "Brace";
        case PoolAction::Restore:
            return "Restore";
        case PoolAction::ManaStorm:
            return "Mana Storm";
        default:
            return "Reweave";
    }
}

std::string PoolActions::Name(Charge charge) {
    switch (charge) {
        case Charge::Rampage:
            return "Rampage";
        case Charge::Shieldstorm:
            return "Shieldstorm";
        case Charge::Bloodlust:
            return "Bloodlust";
        case Charge::Shock:
            return "Shock";
        case Charge::Stillness:
            return "Stillness";
        default:
            return "";
    }
}

}  // namespace Ombrel::Core
