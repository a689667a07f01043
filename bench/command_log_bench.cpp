// Reading and writing the echo of a long run: a ledger keeps up to 50 of them.
#include <benchmark/benchmark.h>

#include <string>

#include "core/command_log.h"

namespace {

using namespace Ombrel::Core;

// About an hour of play: a move every 400 ms, with pool uses and voluntary ends between.
CommandLog LongRun() {
    CommandLog log(0x1234567890ABCDEFull, "0.2.0");
    log.WithBoss = true;
    log.SetBuildId("A1+A2+D1+V3+M2+R1");
    for (int i = 0; i < 9000; ++i) {
        const int tick = i * 400;
        log.Move(tick, Coord(i % 6, (i / 6) % 6), Coord((i + 1) % 6, (i / 6) % 6));
        if (i % 7 == 0) log.Pool(tick + 50, StoneTypes::All[static_cast<std::size_t>(i % 5)], i % 2 == 0);
        if (i % 11 == 0) log.End(tick + 90, WeaveEndReason::Voluntary);
    }
    return log;
}

void BM_SerializeLongEcho(benchmark::State& state) {
    const CommandLog log = LongRun();
    for (auto _ : state) benchmark::DoNotOptimize(log.Serialize());
}
BENCHMARK(BM_SerializeLongEcho);

void BM_ParseLongEcho(benchmark::State& state) {
    const std::string text = LongRun().Serialize();
    for (auto _ : state) benchmark::DoNotOptimize(CommandLog::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLongEcho);

}  // namespace
