#include "game/flow/bot_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/flow/director_fixture.h"

namespace Ombrel::Game {
namespace {

// The bot on the miniature board scene, stepped at 1/64 s so that its 900 ms fall between frames.
class BotDriverTest : public Testing::DirectorTest {
  protected:
    static constexpr double BotFrame = 1.0 / 64;

    BotDriverTest() {
        World.GetTime().SetCaptureStep(BotFrame);
        Bot.Director = &Director;
    }

    // Steps one frame; true when the bot took a decision in it.
    bool Decided() {
        const double before = Bot.NextDecisionAt();
        World.Step(BotFrame);
        return Bot.NextDecisionAt() != before;
    }

    // The command lines that are moves (m), pool uses (p) and weave ends (e), in order.
    std::vector<char> Acts() const {
        std::vector<char> acts;
        if (!Director.Session()) return acts;
        for (const std::string& line : Commands())
            if (line.size() > 1 && line[1] == ' ' && (line[0] == 'm' || line[0] == 'p' || line[0] == 'e'))
                acts.push_back(line[0]);
        return acts;
    }

    Engine::GameObject& BotObject = World.CreateObject("Bot");
    BotDriver& Bot = BotObject.AddComponent<BotDriver>();
};

TEST_F(BotDriverTest, DecidesOnTheFirstFrameThenEveryFiftyEightFramesWhileTheDirectorIsFree) {
    std::vector<int> frames;
    for (int frame = 1; frame <= 400; ++frame) {
        const bool ready = Director.Session() && Director.Ready();
        if (Decided()) {
            frames.push_back(frame);
            EXPECT_TRUE(ready || frame == 1) << "a decision while the director was busy, frame " << frame;
        }
    }
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 59) << "900 ms at 1/64 s is 57.6 frames: the next decision falls on the 58th";
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 58) << i;
}

TEST_F(BotDriverTest, ThreeMovesThenTheWeaveIsEnded) {
    for (int frame = 0; frame < 600 && Acts().size() < 4; ++frame) World.Step(BotFrame);
    const std::vector<char> acts = Acts();
    ASSERT_GE(acts.size(), 4u);
    EXPECT_EQ(std::string(acts.begin(), acts.begin() + 4), "mmme");
    EXPECT_EQ(Bot.Moves(), 3);
}

TEST_F(BotDriverTest, NothingWhilePausedAndAWantedPoolIsSpentOnce) {
    Step(1);
    Settle();
    Director.SetPaused(true);
    const int moves = Bot.Moves();
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(Decided()) << i;
    EXPECT_EQ(Bot.Moves(), moves);

    // A full Momentum pool: the bot's first wish is the finisher, and it is spent once.
    Director.Session()->Totals.AddPool(Core::StoneType::Attack, 30);
    Director.SetPaused(false);
    for (int i = 0; i < 120 && Bot.Spends() == 0; ++i) World.Step(BotFrame);
    EXPECT_EQ(Bot.Spends(), 1);
    std::size_t uses = 0;
    for (const std::string& line : Commands()) uses += line.starts_with("p ") ? 1 : 0;
    EXPECT_EQ(uses, 1u);
    EXPECT_LT(Director.Session()->Totals.Pool(Core::StoneType::Attack), 30);
}

}  // namespace
}  // namespace Ombrel::Game
