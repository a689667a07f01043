#pragma once

#include <cstdint>

#include "core/affliction.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// An empty cell waits for gravity and refill; a void (torn) cell holds no stone, never falls and is never
// refilled.
enum class CellState : std::uint8_t { Stone = 0, Empty = 1, Void = 2 };

// The line a tier-2 special bursts along; also the band direction of some fusions.
enum class BurstAxis : std::uint8_t { Row = 0, Column = 1 };

// One board cell. An immutable value in use: changes make new values written back through the board.
struct Cell {
    CellState State = CellState::Empty;
    StoneType Type = StoneType::Attack;
    std::int32_t Tier = 0;
    BurstAxis Axis = BurstAxis::Row;
    StoneType VoidMemory = StoneType::Attack;
    Core::Affliction Affliction = Core::Affliction::None;

    constexpr Cell() = default;
    // A cell from all of its parts; the factories below name the common ones.
    constexpr Cell(CellState state, StoneType type, std::int32_t tier, BurstAxis axis, StoneType voidMemory,
                   Core::Affliction affliction)
        : State(state), Type(type), Tier(tier), Axis(axis), VoidMemory(voidMemory), Affliction(affliction) {}

    // A plain stone of a type.
    static constexpr Cell Stone(StoneType type) {
        return Cell(CellState::Stone, type, 0, BurstAxis::Row, StoneType::Attack, Core::Affliction::None);
    }
    // A special stone of a tier, bursting along an axis.
    static constexpr Cell Special(StoneType type, std::int32_t tier, BurstAxis axis) {
        return Cell(CellState::Stone, type, tier, axis, StoneType::Attack, Core::Affliction::None);
    }
    // A torn cell that remembers the type it swallowed, for when it is mended.
    static constexpr Cell Void(StoneType swallowed) {
        return Cell(CellState::Void, swallowed, 0, BurstAxis::Row, swallowed, Core::Affliction::None);
    }

    // The same cell carrying another affliction.
    constexpr Cell With(Core::Affliction affliction) const {
        Cell c = *this;
        c.Affliction = affliction;
        return c;
    }
    // The same cell with its affliction gone.
    constexpr Cell Cleansed() const { return With(Core::Affliction::None); }

    // What the cell holds: a stone, a torn void, a special, an affliction.
    constexpr bool HasStone() const { return State == CellState::Stone; }
    constexpr bool IsVoid() const { return State == CellState::Void; }
    constexpr bool IsSpecial() const { return State == CellState::Stone && Tier > 0; }
    constexpr bool IsStateful() const { return Affliction.Kind != AfflictionKind::None; }

    constexpr bool operator==(const Cell&) const = default;

    // A cell waiting for gravity and the refill.
    static const Cell EmptyCell;
};

// The empty cell every clear leaves behind.
inline constexpr Cell Cell::EmptyCell{CellState::Empty, StoneType::Attack, 0,
                                      BurstAxis::Row,   StoneType::Attack, Core::Affliction::None};

}  // namespace Ombrel::Core
