#include "game/board/impact_anchors.h"

namespace Ombrel::Game {

std::int64_t ImpactAnchors::Key(Core::Coord cell, int deadline) {
    return (static_cast<std::int64_t>(deadline) << 24) | (static_cast<std::int64_t>(cell.X & 0xFFF) << 12) |
           static_cast<std::int64_t>(cell.Y & 0xFFF);
}

void ImpactAnchors::Scan(const Core::Board& board, int tick, int leadMs, std::vector<Anchor>& due) {
    for (Core::Coord cell : board.AllCoords()) {
        const Core::Affliction& affliction = board[cell].Affliction;
        if (!affliction.IsAcute()) continue;
        // In 64 bits: a deadline near the bottom of the tick range less a long lead must not wrap.
        const std::int64_t deadline = affliction.DeadlineTick;
        if (deadline - leadMs > tick || tick >= deadline) continue;
        if (_fired.insert(Key(cell, affliction.DeadlineTick)).second) due.push_back({cell, affliction.Level});
    }
}

}  // namespace Ombrel::Game
