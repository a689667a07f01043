// The session under the simulator's load: a quiet frame's Advance, a move, and whole minutes of play
// driven frame by frame at 16-17 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/board_session.h"
#include "core/hint_finder.h"

namespace {

using namespace Ombrel::Core;

// The scored stage, where the boss does the most.
BoardSession ScoredStage() {
    BoardSession session = BoardSession::Start(0xB0A4D5E55101ULL);
    session.BeginEncounter(BossScript::Stage(1), 0);
    for (std::int32_t stage = 2; stage <= 5; ++stage) session.NextStage(BossScript::Stage(stage), 0);
    return session;
}

// The first accepted move from the first hint, if any.
bool FirstMove(BoardSession& session, Coord& from, Coord& to) {
    std::vector<Coord> hints;
    HintFinder::Find(&session, hints);
    for (Coord mover : hints) {
        for (Coord offset : Coord::MoveOffsets) {
            to = mover.Offset(offset.X, offset.Y);
            if (session.Preview(mover, to) == MoveVerdict::Accepted) {
                from = mover;
                return true;
            }
        }
    }
    return false;
}

void BM_QuietAdvance(benchmark::State& state) {
    BoardSession session = ScoredStage();
    // Nothing falls due before the first tell at 4100.
    std::int32_t tick = 0;
    for (auto _ : state) {
        tick = tick == 4000 ? 1 : tick + 1;
        benchmark::DoNotOptimize(session.Advance(tick));
    }
}
BENCHMARK(BM_QuietAdvance);

void BM_SubmitFirstMove(benchmark::State& state) {
    const BoardSession start = ScoredStage();
    BoardSession probe = start;
    Coord from;
    Coord to;
    if (!FirstMove(probe, from, to)) {
        state.SkipWithError("no move");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        BoardSession session = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.Submit(100, from, to));
    }
}
BENCHMARK(BM_SubmitFirstMove);

// One minute of board time: a frame every 16 or 17 ms, a move from the hints every half second and
// a weave ended after two moves.
void BM_SimulatedMinute(benchmark::State& state) {
    for (auto _ : state) {
        BoardSession session = ScoredStage();
        std::int32_t tick = 0;
        std::int32_t frame = 0;
        while (tick < 60000 && !session.Encounter()->Over()) {
            tick += (frame++ % 3 == 0) ? 17 : 16;
            benchmark::DoNotOptimize(session.Advance(tick));
            if (frame % 30 != 0) continue;
            if (session.Weave().MoveCount >= 2) {
                session.EndWeave(tick);
                continue;
            }
            Coord from;
            Coord to;
            if (FirstMove(session, from, to)) session.Submit(tick, from, to);
        }
        benchmark::DoNotOptimize(session.Totals);
    }
}
BENCHMARK(BM_SimulatedMinute)->Unit(benchmark::kMillisecond);

}  // namespace
