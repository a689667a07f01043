#pragma once
// The pre-impact scan: finds, once per deadline, the threats whose deadline is about to fall, so
// the director can sound a warning before the impact. A plain object the director owns.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/board.h"
#include "core/coord.h"

namespace Ombrel::Game {

class ImpactAnchors {
  public:
    struct Anchor {
        Core::Coord At;
        int Level = 0;
        bool Heavy() const { return Level > 1; }
    };

    // Appends one anchor for each acute threat whose deadline lies within leadMs after tick (the
    // deadline itself excluded) and that has not been announced for that deadline.
    void Scan(const Core::Board& board, int tick, int leadMs, std::vector<Anchor>& due);
    // Forgets every announcement.
    void Reset() { _fired.clear(); }

    // Names one deadline on one cell.
    static std::int64_t Key(Core::Coord cell, int deadline);

  private:
    std::unordered_set<std::int64_t> _fired;
};

}  // namespace Ombrel::Game
