// What the progression records cost where they are used often: the fingerprint in every
// simulated run, the build applied at every run start, and the two texts at every save.
#include <benchmark/benchmark.h>

#include <string>

#include "core/board.h"
#include "core/progression/build.h"
#include "core/progression/career.h"
#include "core/progression/echo.h"
#include "core/progression/run_ledger.h"

namespace {

using namespace Ombrel::Core;

void BM_Fingerprint(benchmark::State& state) {
    Board board(6, 6);
    for (Coord at : board.AllCoords())
        board[at] = Cell::Stone(StoneTypes::All[static_cast<std::size_t>((at.X + at.Y) % 5)]);
    const PayoutTotals totals{12, 3, 40, 7, 0, 155};
    for (auto _ : state) benchmark::DoNotOptimize(Echo::Fingerprint(board, totals, 9));
}
BENCHMARK(BM_Fingerprint);

// A career in the middle of play: most statistics set, half the challenges done, a full budget placed.
std::string TypicalCareerText() {
    std::string text = "career 1\nstage 4\nlocked 12\n";
    for (int stat :
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 100, 101, 102, 103, 104, 105, 106})
        text += "stat " + std::to_string(stat) + " " + std::to_string(stat * 37 + 5) + "\n";
    for (std::size_t i = 0; i < Challenges::All().size(); i += 2)
        text += "done " + Challenges::All()[i].Id + "\n";
    for (const Node* node : Skills::Of(SkillPath::Momentum))
        text += "assign " + node->Id + " " + std::to_string(node->Cost) + "\n";
    return text;
}

void BM_CareerParseAndSerialize(benchmark::State& state) {
    const std::string text = TypicalCareerText();
    for (auto _ : state) benchmark::DoNotOptimize(Career::Parse(text).Serialize());
}
BENCHMARK(BM_CareerParseAndSerialize);

void BM_BuildOfCareerAndApply(benchmark::State& state) {
    const Career career = Career::Parse(TypicalCareerText());
    for (auto _ : state) benchmark::DoNotOptimize(Build::Of(&career).Apply());
}
BENCHMARK(BM_BuildOfCareerAndApply);

void BM_LedgerParseAndSerialize(benchmark::State& state) {
    std::string text = "ledger 1\n";
    for (int i = 0; i < 50; ++i)
        text += "run " + std::to_string(638700000000000000 + i) + " 2025-06-01T12:00:00Z 1 " +
                std::to_string(i % 5 + 1) + " " + std::to_string(i * 9000) + " 0 0 0 0 " +
                std::to_string(i * 31) + " momentum.edge+guard.stance\n";
    for (auto _ : state) benchmark::DoNotOptimize(RunLedger::Parse(text).Serialize());
}
BENCHMARK(BM_LedgerParseAndSerialize);

}  // namespace
