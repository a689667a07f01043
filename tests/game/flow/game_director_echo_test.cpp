// A whole run played on screen through the director (decisions from the heuristic player, fed as
// the bot feeds them) writes an echo that replays to the stage, score and ticks of its ledger line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/heuristic_player.h"
#include "core/progression/echo.h"
#include "core/progression/run_ledger.h"
#include "director_fixture.h"

namespace Ombrel::Game::Testing {
namespace {

class DirectorEchoTest : public DirectorTest {
  protected:
    DirectorEchoTest() {
        World.RegisterScene("Title", [this](Engine::World&) { Over = true; });
    }

    // One decision whenever the director is ready, at the bot's pace.
    void PlayUntilTheEnd(int maxFrames) {
        Core::HeuristicPlayer player;
        std::int32_t next = 0;
        for (int i = 0; i < maxFrames && !Over; ++i) {
            if (Director.Session() && Director.Ready() && Director.Tick() >= next) {
                next = Director.Tick() + player.ReactionMs;
                player.Now = Director.Tick();
                const auto decision = player.Decide(*Director.Session());
                using Act = Core::HeuristicPlayer::Decision::Act;
                if (decision.What == Act::Spend) Director.UsePool(decision.Pool);
                if (decision.What == Act::Move) Director.RequestMove(decision.Move.From, decision.Move.To, 0);
                if (decision.What == Act::EndWeave) Director.ResolveNow();
            }
            Step();
        }
    }

    bool Over = false;
};

TEST_F(DirectorEchoTest, ARunPlayedOnScreenReplaysFromItsEcho) {
    RunStart::At(1, false);
    PlayUntilTheEnd(200000);
    ASSERT_TRUE(Over) << "the player never fell";
    const Core::RunLedger ledger = RunLedgerStore::Load();
    ASSERT_EQ(ledger.Runs().size(), 1u);
    const Core::RunRecord& run = *ledger.Runs()[0];
    std::ifstream file(RunLedgerStore::EchoPath(run.Id), std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const Core::CommandLog log = Core::CommandLog::Parse(text.str());
    Core::BoardSession replayed = Core::Echo::Replay(log);
    EXPECT_EQ(log.EndTick(), run.Ms);
    EXPECT_EQ(replayed.Stage(), run.Stage);
    EXPECT_EQ(replayed.Score(log.EndTick()).Damage, run.Score);
    EXPECT_TRUE(replayed.Encounter() && replayed.Encounter()->PlayerDown())
        << "the replay ends with the fall";
    EXPECT_GT(run.Stage, 1) << "the run went through stage changes";
    EXPECT_GT(log.Commands().size(), 10u);
}

}  // namespace
}  // namespace Ombrel::Game::Testing
