// What a tap on the title's screens costs before the frame is drawn: the skills screen redrawn from
// the career (a build check per card), the rankings table filled from a full ledger, the rewards list.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/progression/challenge.h"
#include "engine/runtime/world.h"
#include "game/screens/screen_builders.h"
#include "game/storage/career_store.h"

namespace {

using namespace Ombrel;

Core::Career FullCareer() {
    Core::StatMap stats;
    for (const Core::Challenge& challenge : Core::Challenges::All()) stats.Raise(challenge.Stat, 100000);
    Core::Career career;
    career.Absorb(stats);
    return career;
}

struct Screens {
    Engine::World World;
    Engine::GameObject& Root = World.CreateObject("Canvas");
    Game::ScreenBuilders::ScreenArt Art;
    Game::SkillsScreen* Skills = nullptr;
    Game::RankingsScreen* Rankings = nullptr;
    Game::RewardsScreen* Rewards = nullptr;

    Screens() {
        Engine::World::BuildScope scope(World);
        Skills = &Game::ScreenBuilders::BuildSkills(Root, Art);
        Rankings = &Game::ScreenBuilders::BuildRankings(Root, Art, 10);
        Rewards = &Game::ScreenBuilders::BuildRewards(Root, Art, nullptr);
    }
};

void BM_SkillsRedrawWithABuild(benchmark::State& state) {
    Screens screens;
    auto career = std::make_shared<Core::Career>(FullCareer());
    // Most of a path held: the build is made and every card checked on each redraw.
    for (const char* id : {"momentum.edge", "momentum.edge2", "momentum.affinity", "momentum.well",
                           "momentum.thrift", "momentum.power", "momentum.break"}) {
        career->Assign(id, Core::Skills::Find(id)->Cost);
    }
    screens.Skills->Show(career);
    screens.Skills->Select("momentum.rampage");
    for (auto _ : state) screens.Skills->Redraw();
}
BENCHMARK(BM_SkillsRedrawWithABuild);

void BM_SkillsTakeAndUndo(benchmark::State& state) {
    Game::CareerStore::Volatile = true;  // the save in memory: the file system is not what is measured
    Screens screens;
    auto career = std::make_shared<Core::Career>(FullCareer());
    screens.Skills->Show(career);
    for (auto _ : state) {
        screens.Skills->Select("momentum.edge");
        screens.Skills->Take();
        screens.Skills->Undo();
    }
    Game::CareerStore::Volatile = false;
    Game::CareerStore::ForgetVolatile();
}
BENCHMARK(BM_SkillsTakeAndUndo);

void BM_RankingsShowAFullLedger(benchmark::State& state) {
    Screens screens;
    Core::RunLedger ledger;
    for (int i = 0; i < 50; ++i) {
        auto run = std::make_shared<Core::RunRecord>();
        run->Stage = 1 + i % 5;
        run->Scored = run->Stage == 5;
        run->Score = 40 * i;
        run->Ms = 1000 * i;
        ledger.Add(run);
    }
    for (auto _ : state) screens.Rankings->Show(ledger);
}
BENCHMARK(BM_RankingsShowAFullLedger);

void BM_RewardsShow(benchmark::State& state) {
    Screens screens;
    auto career = std::make_shared<Core::Career>(FullCareer());
    for (auto _ : state) screens.Rewards->Show(career);
}
BENCHMARK(BM_RewardsShow);

}  // namespace
