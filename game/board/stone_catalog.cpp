/*
 * Looks up stone art by type and then by tier, passing a miss on as null, or as white for an
 * accent.
 */
#include "game/board/stone_catalog.h"

#include <algorithm>

namespace Ombrel::Game {

const StoneArt* StoneClassArt::Tier(int tier) const {
    if (Tiers.empty()) return nullptr;
    const int last = static_cast<int>(Tiers.size()) - 1;
    // With five slots, tier -1 reads slot 0 and tier 7 reads slot 4.
    const StoneArt& slot = Tiers[static_cast<std::size_t>(std::clamp(tier, 0, last))];
    // The fallback swaps the whole slot: above slot 0, a highlight without a face is passed over
    // for slot 0's.
    return slot.Normal ? &slot : &Tiers[0];
}

const StoneClassArt* StoneCatalog::For(Core::StoneType type) const {
    for (const auto& entry : _classes) {
        if (entry && entry->Type == type) return &*entry;
    }
    return nullptr;
}

Engine::Shared<Engine::Sprite> StoneCatalog::Normal(Core::StoneType type, int tier) const {
    const StoneClassArt* entry = For(type);
    const StoneArt* art = entry ? entry->Tier(tier) : nullptr;
    return art ? art->Normal : nullptr;
}

Engine::Shared<Engine::Sprite> StoneCatalog::Highlight(Core::StoneType type, int tier) const {
    const StoneClassArt* entry = For(type);
    const StoneArt* art = entry ? entry->Tier(tier) : nullptr;
    return art ? art->Highlight : nullptr;
}

Engine::Colour StoneCatalog::Accent(Core::StoneType type) const {
    const StoneClassArt* entry = For(type);
    return entry ? entry->Accent : Engine::Colour::White();
}

}  // namespace Ombrel::Game
