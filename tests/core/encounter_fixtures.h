#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/board_text.h"
#include "core/encounter.h"

namespace Ombrel::Core::Testing {

// A 6 x 6 board of every stone type with no pattern: 24 stones can carry a threat.
inline Board MixedBoard() {
    return BoardText::Parse(
        "A S V M R A\n"
        "V M A S R V\n"
        "M A V R S M\n"
        "S V M A A R\n"
        "A R S V M S\n"
        "V A M S V A");
}

inline const char* KindName(EncounterEventKind kind) {
    static const char* const names[] = {"Tell",       "Placed",  "Detonated",  "BossDown",
                                        "PlayerDown", "Blocked", "Escalated",  "Rotted",
                                        "WaveBroken", "Drained", "DrainLifted"};
    return names[static_cast<int>(kind)];
}

// One event as a line, e.g. "5000 Placed Threat/1 (1,5)", so a failing timeline prints readably.
inline std::string Describe(const EncounterEvent& e) {
    static const char* const afflictions[] = {"None",   "Threat", "ArcaneThreat", "Infection", "Corruption",
                                              "Weaken", "Frozen", "Void",         "Drain"};
    std::string out = std::to_string(e.Tick) + " " + KindName(e.Kind);
    if (e.Kind == EncounterEventKind::Tell) return out + " " + e.Text;
    if (e.Affliction != AfflictionKind::None)
        out += std::string(" ") + afflictions[static_cast<int>(e.Affliction)] + "/" + std::to_string(e.Level);
    else if (e.Level != 0)
        out += " level " + std::to_string(e.Level);
    if (e.Kind == EncounterEventKind::Placed || e.Kind == EncounterEventKind::Detonated ||
        e.Kind == EncounterEventKind::Blocked || e.Kind == EncounterEventKind::Escalated)
        if (e.Affliction != AfflictionKind::Drain) out += " " + e.At.ToString();
    if (e.Damage != 0) out += " dmg " + std::to_string(e.Damage);
    if (e.Affliction == AfflictionKind::Drain) out += " pool " + std::to_string(static_cast<int>(e.Pool));
    return out;
}

inline std::vector<std::string> Describe(const std::vector<EncounterEvent>& events) {
    std::vector<std::string> out;
    for (const EncounterEvent& e : events) out.push_back(Describe(e));
    return out;
}

// A fight on a board, advanced the way the session does: after each call the pools lose what a
// Drained event took.
struct Fight {
    Encounter Boss;
    Board Cells;
    PayoutTotals Pools;
    std::vector<EncounterEvent> Events;
    std::vector<Coord> Bound;

    Fight(BossScript script, std::uint64_t seed, Board board = MixedBoard(), std::int32_t start = 0,
          const Ruleset* rules = nullptr)
        : Boss(std::move(script), seed, start, rules), Cells(std::move(board)) {}

    // The events this call added.
    std::vector<std::string> To(std::int32_t tick) {
        const std::size_t mark = Events.size();
        Boss.Advance(tick, Cells, &Events, Bound, Pools);
        for (std::size_t i = mark; i < Events.size(); ++i)
            if (Events[i].Kind == EncounterEventKind::Drained) Pools.Spend(Events[i].Pool, Events[i].Damage);
        return Describe(
            std::vector<EncounterEvent>(Events.begin() + static_cast<std::ptrdiff_t>(mark), Events.end()));
    }
};

}  // namespace Ombrel::Core::Testing
