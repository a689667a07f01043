#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/board_text.h"
#include "core/progression/echo.h"

namespace Ombrel::Core {
namespace {

TEST(EchoTest, MixIsOneFnv1aStepOverEightBytes) {
    EXPECT_EQ(Echo::Mix(Echo::OffsetBasis, 0), 0xa8c7f832281a39c5ull);
    // Bytes go in lowest first, so a value and its byte-swapped twin differ.
    EXPECT_NE(Echo::Mix(Echo::OffsetBasis, 1), Echo::Mix(Echo::OffsetBasis, 1ull << 56));
}

TEST(EchoTest, FingerprintSeesCellsTotalsAndWeavesButNotAfflictions) {
    const Board board = BoardText::Parse("A S V\nM R2 A3c\n_ . A");
    const PayoutTotals totals{1, 2, 3, 4, 5, 6};
    const std::uint64_t reference = Echo::Fingerprint(board, totals, 7);
    EXPECT_EQ(Echo::Fingerprint(board.Clone(), totals, 7), reference);

    std::vector<std::function<void(Board&, PayoutTotals&, std::int32_t&)>> changes = {
        [](Board& b, PayoutTotals&, std::int32_t&) { b.At(0, 0) = Cell::Stone(StoneType::Defense); },
        [](Board& b, PayoutTotals&, std::int32_t&) {
            b.At(1, 1) = Cell::Special(StoneType::Rune, 3, BurstAxis::Row);
        },
        [](Board& b, PayoutTotals&, std::int32_t&) {
            b.At(2, 1) = Cell::Special(StoneType::Attack, 3, BurstAxis::Row);
        },
        [](Board& b, PayoutTotals&, std::int32_t&) { b.At(0, 2) = Cell::Void(StoneType::Attack); },
        [](Board& b, PayoutTotals&, std::int32_t&) { b.Swap(Coord(0, 0), Coord(1, 0)); },
        [](Board&, PayoutTotals& t, std::int32_t&) { t.Resonance = -1; },
        [](Board&, PayoutTotals& t, std::int32_t&) { t.Damage = 0; },
        [](Board&, PayoutTotals&, std::int32_t& w) { w = 8; },
    };
    std::set<std::uint64_t> seen{reference};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Board changed = board.Clone();
        PayoutTotals changedTotals = totals;
        std::int32_t weaves = 7;
        changes[i](changed, changedTotals, weaves);
        EXPECT_TRUE(seen.insert(Echo::Fingerprint(changed, changedTotals, weaves)).second) << i;
    }

    Board afflicted = board.Clone();
    afflicted.At(0, 0) = afflicted.At(0, 0).With(Affliction{AfflictionKind::Threat, 2, 900, 100});
    EXPECT_EQ(Echo::Fingerprint(afflicted, totals, 7), reference);
}

}  // namespace
}  // namespace Ombrel::Core
