// The boss bar's readouts are put up every frame of a fight: once shown, showing them again, or their
// next values, must not touch the heap, the endless fight's long wave line included.
#include <gtest/gtest.h>

#include "core/encounter.h"
#include "engine/runtime/world.h"
#include "game/hud/boss_bar.h"
#include "tests/game/hud/boss_bar_rig.h"
#include "tests/support/allocation_counter.h"

namespace Ombrel::Game {
namespace {

using Ombrel::Testing::AllocationsSoFar;

class ReadoutAllocationTest : public ::testing::Test {
  protected:
    ReadoutAllocationTest() {
        Engine::World::BuildScope scope(world);
        Bar = &Testing::BuildBossBar(world);
    }

    Engine::World world;
    BossBar* Bar = nullptr;
};

TEST_F(ReadoutAllocationTest, AnEndlessFightsBarShowsEachFrameWithoutAllocating) {
    Core::BossScript script;
    script.Name = "The Reader";
    script.MaxHp = 12000;
    script.PlayerMaxHp = 3000;
    script.Endless = true;
    Core::Encounter fight(script, 1, 0);
    for (int wave = 0; wave < 11; ++wave) fight.HitBoss(12000, 0, nullptr);
    Bar->Bind(&fight);
    ASSERT_GT(Bar->BossValue->Text.size(), 15u) << "longer than a string holds without the heap";
    const std::int64_t before = AllocationsSoFar();
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 10 == 0) fight.HitBoss(7, 0, nullptr);
        if (frame % 20 == 0) fight.HitPlayer(1, 0, nullptr);
        Bar->Show(&fight);
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0);
    EXPECT_EQ(Bar->BossValue->Text, "WAVE 12  \xC2\xB7  11958 / 12000");
}

}  // namespace
}  // namespace Ombrel::Game
