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
constexpr const char* BusyBoard =
    "S V M R V S\n"
    "V M S V R S\n"
    "A A A2c A A S\n"
    "M S V M S R\n"
    "R V S R M V\n"
    "M2 R3 R S V M";

struct BusyWeave {
    BusyWeave() : board(BoardText::Parse(BusyBoard)) {
        rules.SpawnWeightPct = {100, 100, 100, 0, 0};
        board[Coord(1, 2)] = board[Coord(1, 2)].With(Affliction(AfflictionKind::Threat, 1, 5000));
        weave.Bound.push_back(BoundPattern{Through(Coord(3, 2)), Coord(3, 2), true, BurstAxis::Row});
        weave.Bound.push_back(BoundPattern{Through(Coord(5, 0)), Coord(5, 0), false, BurstAxis::Column});
        weave.Fusions.push_back(ChargedFusion{
            Coord(0, 5), Coord(1, 5), *SpecialEffects::FindRecipe(board[Coord(0, 5)], board[Coord(1, 5)])});
    }
    Pattern Through(Coord c) const {
        return PatternFinder::FindContaining(board, std::vector<Coord>{c}).at(0);
    }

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
constexpr const char* FullBoard =
    "A A A S V V\n"
    "M S S S R V\n"
    "M R S V R V\n"
    "M R R R R M\n"
    "V A A V A A\n"
    "V A A S M S";

void BM_FindAllFullBoard(benchmark::State& state) {
    const Board board = BoardText::Parse(FullBoard);
    for (auto _ : state) {
        std::vector<Pattern> patterns = PatternFinder::FindAll(board);
        benchmark::DoNotOptimize(patterns);
    }
}
BENCHMARK(BM_FindAllFullBoard);

// Boards filled at random from all five types, so they hold patterns; the same for both cascades.
std::vector<Board> CascadeBoards() {
    std::vector<Board> boards;
    for (std::uint64_t seed = 0; seed < 32; ++seed) {
        Rng rng(seed, 3);
        Board board(6, 6);
        for (Coord c : board.AllCoords())
            board[c] = Cell::Stone(StoneTypes::All[static_cast<std::size_t>(rng.NextInt(StoneTypes::Count))]);
        boards.push_back(board);
    }
    return boards;
}

// Our cascades as the resolver runs them after the woven step: find the patterns, resolve a step, up
// to the limit. Returns the number of steps.
std::int32_t OurCascades(Board& board, const Ruleset& rules, Rng& refill) {
    std::int32_t n = 0;
    while (n < Resolver::MaxCascades) {
        std::vector<Pattern> patterns = PatternFinder::FindAll(board);
        if (patterns.empty()) break;
        ResolutionStep step = Resolver::ResolveCascadeStep(board, rules, std::move(patterns), ++n, refill);
        benchmark::DoNotOptimize(step);
    }
    return n;
}

// The textbook cascade as a floor: runs of three in rows and columns are cleared, the stones drop and
// the holes are refilled column by column from the top, with nothing else (no records, afflictions or
// specials). It draws as our refill does, so on plain stones both reach the same boards.
class PlainCascade {
  public:
    std::int32_t Run(Board& board, Rng& refill) {
        const std::int32_t width = board.Width();
        const std::int32_t height = board.Height();
        _inRun.resize(static_cast<std::size_t>(width * height));
        std::int32_t n = 0;
        while (n < Resolver::MaxCascades && MarkRuns(board)) {
            ++n;
            for (std::int32_t x = 0; x < width; ++x) {
                // Drop: the kept stones of the column slide to its bottom, the top is refilled.
                std::int32_t write = height - 1;
                for (std::int32_t y = height - 1; y >= 0; --y)
                    if (!_inRun[Index(board, x, y)]) board.At(x, write--) = board.At(x, y);
                for (std::int32_t y = 0; y <= write; ++y)
                    board.At(x, y) = Cell::Stone(
                        StoneTypes::All[static_cast<std::size_t>(refill.NextInt(StoneTypes::Count))]);
            }
        }
        return n;
    }

  private:
    static std::size_t Index(const Board& board, std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x + y * board.Width());
    }

    bool MarkRuns(const Board& board) {
        std::fill(_inRun.begin(), _inRun.end(), 0);
        bool any = false;
        const auto scan = [&](std::int32_t lines, std::int32_t length, auto at) {
            for (std::int32_t line = 0; line < lines; ++line) {
                std::int32_t start = 0;
                for (std::int32_t k = 1; k <= length; ++k) {
                    if (k < length && board[at(line, k)].Type == board[at(line, start)].Type) continue;
                    if (k - start >= 3) {
                        any = true;
                        for (std::int32_t j = start; j < k; ++j) {
                            const Coord c = at(line, j);
                            _inRun[Index(board, c.X, c.Y)] = 1;
                        }
                    }
                    start = k;
                }
            }
        };
        scan(board.Height(), board.Width(), [](std::int32_t y, std::int32_t x) { return Coord(x, y); });
        scan(board.Width(), board.Height(), [](std::int32_t x, std::int32_t y) { return Coord(x, y); });
        return any;
    }

    std::vector<std::uint8_t> _inRun;
};

// Both cascades over the same boards and streams; the counter is the time of one cascade step.
template <typename Cascade>
void RunCascades(benchmark::State& state, Cascade cascade) {
    const std::vector<Board> boards = CascadeBoards();
    std::int64_t steps = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < boards.size(); ++k) {
            Board board = boards[k];
            Rng refill = Rng::ForStream(k, RngStream::Refill);
            steps += cascade(board, refill);
            benchmark::DoNotOptimize(board);
        }
    }
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OurCascades(benchmark::State& state) {
    const Ruleset rules;
    RunCascades(state, [&](Board& board, Rng& refill) { return OurCascades(board, rules, refill); });
}
BENCHMARK(BM_OurCascades)->Unit(benchmark::kMicrosecond);

void BM_PlainCascades(benchmark::State& state) {
    PlainCascade plain;
    // The floor only counts if it does the same work: the same steps, ending on the same boards.
    const Ruleset rules;
    const std::vector<Board> boards = CascadeBoards();
    for (std::size_t k = 0; k < boards.size(); ++k) {
        Board ours = boards[k];
        Board floor = boards[k];
        Rng ourRefill = Rng::ForStream(k, RngStream::Refill);
        Rng floorRefill = ourRefill;
        if (OurCascades(ours, rules, ourRefill) != plain.Run(floor, floorRefill) || !(ours == floor)) {
            state.SkipWithError("the plain cascade reaches another board");
            return;
        }
    }
    RunCascades(state, [&](Board& board, Rng& refill) { return plain.Run(board, refill); });
}
BENCHMARK(BM_PlainCascades)->Unit(benchmark::kMicrosecond);

void BM_HasWeavableMoveDealtBoard(benchmark::State& state) {
    Rng rng = Rng::ForStream(1, RngStream::StartingBoard);
    const Board board = BoardGenerator::CreateStartingBoard(Ruleset(), rng);
    const Ruleset rules;
    for (auto _ : state) benchmark::DoNotOptimize(BoardGenerator::HasWeavableMove(board, rules));
}
BENCHMARK(BM_HasWeavableMoveDealtBoard);

}  // namespace
}  // namespace Ombrel::Core
