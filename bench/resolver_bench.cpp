#include <benchmark/benchmark.h>

#include <vector>

#include "core/board_generator.h"
#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "core/resolver.h"

namespace Ombrel::Core {
namespace {

// A busy weave: an Attack row of five through a threat and a tier-2 column special, forging a
// special; a Defense column of three; a Shockwave fusion along the bottom rows. Refills that favour
// three types keep the cascades coming.
constexpr const char* kBusyBoard =
    "S V M R V S\n"
    "V M S V R S\n"
    "A A A2c A A S\n"
    "M S V M S R\n"
    "R V S R M V\n"
    "M2 R3 R S V M";

struct BusyWeave {
    BusyWeave() : board(BoardText::Parse(kBusyBoard)) {
        rules.SpawnWeightPct = {100, 100, 100, 0, 0};
        board[Coord(1, 2)] = board[Coord(1, 2)].With(Affliction(AfflictionKind::Threat, 1, 5000));
        weave.Bound.push_back(BoundPattern{Through(Coord(3, 2)), Coord(3, 2), true, BurstAxis::Row});
        weave.Bound.push_back(BoundPattern{Through(Coord(5, 0)), Coord(5, 0), false, BurstAxis::Column});
        weave.Fusions.push_back(ChargedFusion{
            Coord(0, 5), Coord(1, 5), *SpecialEffects::FindRecipe(board[Coord(0, 5)], board[Coord(1, 5)])});
    }
    Pattern Through(Coord c) const { return PatternFinder::FindContaining(board, std::vector<Coord>{c}).at(0); }

    Board board;
    Ruleset rules;
    WeaveState weave;
};

void BM_ResolveBusyWeave(benchmark::State& state) {
    const BusyWeave busy;
    std::int64_t cascades = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        // Each run starts from the same board with fresh streams of another seed.
        Board board = busy.board;
        Rng refill = Rng::ForStream(seed, RngStream::Refill);
        Rng reshuffle = Rng::ForStream(seed, RngStream::Reshuffle);
        ++seed;
        ResolutionResult result =
            Resolver::Resolve(board, busy.rules, busy.weave, WeaveEndReason::Timer, refill, reshuffle, 0);
        cascades += result.CascadeCount();
        benchmark::DoNotOptimize(result);
    }
    state.counters["cascades"] =
        benchmark::Counter(static_cast<double>(cascades), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveBusyWeave);

// A full board holding six patterns: rows, columns and runs joined at a shared cell.
constexpr const char* kFullBoard =
    "A A A S V V\n"
    "M S S S R V\n"
    "M R S V R V\n"
    "M R R R R M\n"
    "V A A V A A\n"
    "V A A S M S";

void BM_FindAllFullBoard(benchmark::State& state) {
    const Board board = BoardText::Parse(kFullBoard);
    for (auto _ : state) {
        std::vector<Pattern> patterns = PatternFinder::FindAll(board);
        benchmark::DoNotOptimize(patterns);
    }
}
BENCHMARK(BM_FindAllFullBoard);

void BM_HasWeavableMoveDealtBoard(benchmark::State& state) {
    Rng rng = Rng::ForStream(1, RngStream::StartingBoard);
    const Board board = BoardGenerator::CreateStartingBoard(Ruleset(), rng);
    const Ruleset rules;
    for (auto _ : state) benchmark::DoNotOptimize(BoardGenerator::HasWeavableMove(board, rules));
}
BENCHMARK(BM_HasWeavableMoveDealtBoard);

}  // namespace
}  // namespace Ombrel::Core
