#pragma once
// The stone art: per stone type an accent colour and, per special tier, a face and a glow sprite.
// Its accents also tint the effects, motes and callouts that stand for a stone type.

#include <memory>
#include <optional>
#include <vector>

#include "core/stone_type.h"
#include "engine/math/colour.h"
#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Game {

struct StoneArt {
    Engine::Shared<Engine::Sprite> Normal;     // the stone's face
    Engine::Shared<Engine::Sprite> Highlight;  // the glow drawn over it
};

struct StoneClassArt {
    static constexpr int TierSlots = 5;

    Core::StoneType Type = Core::StoneType::Attack;
    Engine::Colour Accent = Engine::Colour::White();
    // Index = special tier: 0 a plain stone, 1 to 4 specials.
    std::vector<StoneArt> Tiers = std::vector<StoneArt>(TierSlots);

    // The art for a tier, clamped into the slots; a slot without a face falls back to slot 0
    // (which may itself be bare). None without slots.
    const StoneArt* Tier(int tier) const;
};

class StoneCatalog {
  public:
    // An empty slot is std::nullopt.
    using Classes_t = std::vector<std::optional<StoneClassArt>>;

    const Classes_t& Classes() const { return _classes; }
    void SetClasses(Classes_t classes) { _classes = std::move(classes); }

    // The first entry for the type; none when the type is missing.
    const StoneClassArt* For(Core::StoneType type) const;
    Engine::Shared<Engine::Sprite> Normal(Core::StoneType type, int tier) const;
    Engine::Shared<Engine::Sprite> Highlight(Core::StoneType type, int tier) const;
    // White for a type the catalogue lacks.
    Engine::Colour Accent(Core::StoneType type) const;

  private:
    Classes_t _classes = Classes_t(Core::StoneTypes::Count);
};

// The accent of a type in a catalogue that may be missing: white without one.
inline Engine::Colour AccentOf(const StoneCatalog* catalog, Core::StoneType type) {
    return catalog ? catalog->Accent(type) : Engine::Colour::White();
}

}  // namespace Ombrel::Game
