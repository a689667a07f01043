// What the encounter's files share for one Advance: the scope it works on and the small helpers that
// build its events. Only the encounter's own files include it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/encounter.h"
#include "core/ticks.h"

namespace Ombrel::Core {
namespace EncounterDetail {

// Short names the encounter's files share.
using K = AfflictionKind;
using Events = std::vector<EncounterEvent>*;

// The tick that never comes.
inline constexpr std::int32_t Never = Ticks::Never;

// Sums of health and damage are formed in 64 bits and held to the 32-bit range.
inline std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// "Never" never comes due, not even at the last tick there is.
inline bool Due(std::int32_t at, std::int32_t dueTick) {
    return dueTick != Never && at >= dueTick;
}

// Reports an event to a list that may be missing.
inline void Emit(Events into, EncounterEvent event) {
    if (into) into->push_back(std::move(event));
}

// An event of a kind at a tick.
inline EncounterEvent Event(EncounterEventKind kind, std::int32_t tick) {
    EncounterEvent event;
    event.Kind = kind;
    event.Tick = tick;
    return event;
}

// An event about an affliction on one cell.
inline EncounterEvent CellEvent(EncounterEventKind kind, std::int32_t tick, Coord at,
                                AfflictionKind affliction, std::int32_t level, std::int32_t damage = 0) {
    EncounterEvent event = Event(kind, tick);
    event.At = at;
    event.Affliction = affliction;
    event.Level = level;
    event.Damage = damage;
    return event;
}

// The boss speaking a line.
inline EncounterEvent TellEvent(std::int32_t tick, std::string text) {
    EncounterEvent event = Event(EncounterEventKind::Tell, tick);
    event.Text = std::move(text);
    return event;
}

// Whether a cell may receive a new affliction of this kind, bound by the open weave or not.
inline bool CanCarryWhen(const Cell& cell, AfflictionKind kind, bool bound) {
    if (!cell.HasStone() || cell.IsStateful() || cell.Type == StoneType::Rune) return false;
    if (kind != K::Frozen && cell.Type == Affliction(kind, 0, 0).AnsweredBy()) return false;
    // Threats may land on bound stones; nothing else may.
    if (kind == K::Threat || kind == K::ArcaneThreat) return true;
    return !bound;
}

// Infection or corruption on a stone.
inline bool IsRot(const Cell& cell) {
    return cell.HasStone() && cell.Affliction.IsRot();
}

// Whether a cell's own clock runs: the threats that detonate and the infection that turns.
inline bool HasRunningClock(const Cell& cell) {
    return cell.HasStone() && (cell.Affliction.IsAcute() || cell.Affliction.Kind == K::Infection);
}

template <typename T>
T TakeAt(std::vector<T>& list, std::int32_t i) {
    T value = list[static_cast<std::size_t>(i)];
    list.erase(list.begin() + i);
    return value;
}

}  // namespace EncounterDetail

// One Advance call's surroundings: the board, the event list, which cells the open weave has bound,
// and the pools a drain reads.
struct Encounter::AdvanceScope {
    AdvanceScope(Core::Board& board, EncounterDetail::Events into, std::span<const Coord> bound,
                 PayoutTotals& totals)
        : Board(board),
          Into(into),
          Totals(totals),
          _bound(static_cast<std::size_t>(board.Width()) * static_cast<std::size_t>(board.Height()), false) {
        for (Coord c : bound)
            if (board.InBounds(c)) _bound[Index(c)] = true;
    }

    // Puts a cell on the board and reports the affliction placed there.
    void Put(Coord c, const Cell& cell, AfflictionKind kind, std::int32_t level, std::int32_t at) {
        Board[c] = cell;
        EncounterDetail::Emit(Into,
                              EncounterDetail::CellEvent(EncounterEventKind::Placed, at, c, kind, level));
    }

    // The cells that may receive a new affliction of this kind, in board order.
    std::vector<Coord> Carriers(AfflictionKind kind) const {
        std::vector<Coord> cells;
        for (Coord c : Board.AllCoords())
            if (EncounterDetail::CanCarryWhen(Board[c], kind, _bound[Index(c)])) cells.push_back(c);
        return cells;
    }

    // What the advance changes and reports into.
    Core::Board& Board;
    EncounterDetail::Events Into;
    PayoutTotals& Totals;

  private:
    std::size_t Index(Coord c) const {
        return static_cast<std::size_t>(c.X) +
               static_cast<std::size_t>(c.Y) * static_cast<std::size_t>(Board.Width());
    }

    std::vector<bool> _bound;
};

}  // namespace Ombrel::Core
