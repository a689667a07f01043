// The bot's decisions and whole simulated runs, as the simulator plays them.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/board_session.h"
#include "core/boss_script.h"
#include "core/command_log.h"
#include "core/heuristic_player.h"
#include "core/hint_finder.h"
#include "core/progression/echo.h"
#include "tests/support/search_allocations.h"
#include "tools/sim/bot_run.h"

namespace {

using namespace Ombrel;

// Heap allocations per iteration of the timed loop: one search before it warms the reused buffers.
class AllocationCount {
  public:
    explicit AllocationCount(benchmark::State& state) : _state(state), _start(Testing::AllocationsSoFar()) {}
    ~AllocationCount() {
        _state.counters["allocs_per_search"] = benchmark::Counter(
            static_cast<double>(Testing::AllocationsSoFar() - _start), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& _state;
    std::int64_t _start;
};

Core::BoardSession Fresh() {
    Core::BoardSession session = Core::BoardSession::Start(42, Core::Ruleset());
    session.BeginEncounter(Core::BossScript::TheReader(), 0);
    return session;
}

void BM_NextMove(benchmark::State& state) {
    Core::BoardSession session = Fresh();
    Core::HeuristicPlayer player;
    player.NextMove(session);
    const AllocationCount count(state);
    for (auto _ : state) benchmark::DoNotOptimize(player.NextMove(session));
}
BENCHMARK(BM_NextMove)->Unit(benchmark::kMicrosecond);

void BM_HintFinder(benchmark::State& state) {
    Core::BoardSession session = Fresh();
    std::vector<Core::Coord> hints;
    Core::HintFinder::Find(&session, hints);
    const AllocationCount count(state);
    for (auto _ : state) {
        Core::HintFinder::Find(&session, hints);
        benchmark::DoNotOptimize(hints.data());
    }
}
BENCHMARK(BM_HintFinder)->Unit(benchmark::kMicrosecond);

// Nearly ten minutes of board time (seed 2 falls at 582 s) at 16-17 ms frames; the counter says
// how many times faster than real time.
void BM_SimulatedTenMinutes(benchmark::State& state) {
    std::int64_t boardMs = 0;
    for (auto _ : state) {
        Sim::BotRun run = Sim::PlayBotRun({.Seed = 2, .Stage = 1, .MaxMs = 600000});
        boardMs += run.Tick;
        benchmark::DoNotOptimize(run.Session.Totals);
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(boardMs) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedTenMinutes)->Unit(benchmark::kMillisecond);

// Not a timing: what the bot's search and the hint finder allocate over every decision point of ten
// whole runs, after their first search.
void BM_SearchAllocationsOverTenWholeRuns(benchmark::State& state) {
    const std::array<std::uint64_t, 10> seeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Testing::SearchAllocations counted;
    for (auto _ : state) counted = Testing::CountSearchAllocations(seeds);
    state.counters["decisions"] = static_cast<double>(counted.Decisions);
    state.counters["allocations"] = static_cast<double>(counted.Allocations);
    state.counters["positions_that_allocated"] = static_cast<double>(counted.PositionsThatAllocated);
}
BENCHMARK(BM_SearchAllocationsOverTenWholeRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseAndReplayTenMinuteEcho(benchmark::State& state) {
    const std::string echo =
        Sim::PlayBotRun({.Seed = 2, .Stage = 1, .MaxMs = 600000}).Session.Log().Serialize();
    for (auto _ : state) {
        Core::BoardSession session = Core::Echo::Replay(Core::CommandLog::Parse(echo), std::nullopt);
        benchmark::DoNotOptimize(session.Totals);
    }
    state.counters["echo_bytes"] = static_cast<double>(echo.size());
}
BENCHMARK(BM_ParseAndReplayTenMinuteEcho)->Unit(benchmark::kMillisecond);

}  // namespace
