/*
 * Checks that a finished game can be rebuilt from its command log and recognized by a 64-bit
 * fingerprint. The first tests settle what goes into the fingerprint: cells, totals and the weave
 * count, but not afflictions. The later ones replay logs, from an empty one to whole runs of the
 * heuristic player, and compare fingerprints and then the parts that a fingerprint leaves out.
 * Seed, build id and commands have to be in the log, because Replay starts from nothing else but
 * the base rules.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/board_text.h"
#include "core/boss_script.h"
#include "core/heuristic_player.h"
#include "core/progression/build.h"
#include "core/progression/echo.h"

namespace Ombrel::Core {
namespace {

TEST(EchoTest, MixIsOneFnv1aStepOverEightBytes) {
    // The fixed result ties down basis, multiplier and number of bytes. A change to any of them
    // would alter every fingerprint, including those already stored.
    EXPECT_EQ(Echo::Mix(Echo::OffsetBasis, 0), 0xa8c7f832281a39c5ull);
    // Bytes go in lowest first, so a value and its byte-swapped twin differ.
    EXPECT_NE(Echo::Mix(Echo::OffsetBasis, 1), Echo::Mix(Echo::OffsetBasis, 1ull << 56));
}

TEST(EchoTest, FingerprintSeesCellsTotalsAndWeavesButNotAfflictions) {
    const Board board = BoardText::Parse("A S V\nM R2 A3c\n_ . A");
    const PayoutTotals totals{1, 2, 3, 4, 5, 6};
    const std::uint64_t reference = Echo::Fingerprint(board, totals, 7);
    EXPECT_EQ(Echo::Fingerprint(board.Clone(), totals, 7), reference);

    // Each entry changes one thing: a stone's type, a special's tier, a special's axis with type
    // and tier kept, an empty cell turned void, two cells exchanged, a negative pool, the damage,
    // and the weave count. The exchange leaves the same set of cells, so it shows that position
    // counts.
    std::vector<std::function<void(Board&, PayoutTotals&, std::int32_t&)>> changes = {
        [](Board& b, PayoutTotals&, std::int32_t&) { b.At(0, 0) = Cell::Stone(StoneType::Defense); },
        [](Board& b, PayoutTotals&, std::int32_t&) {
            b.At(1, 1) = Cell::Special(StoneType::Rune, 3, BurstAxis::Row);
        },
        [](Board& b, PayoutTotals&, std::int32_t&) {
            b.At(2, 1) = Cell::Special(StoneType::Attack, 3, BurstAxis::Row);
        },
        [](Board& b, PayoutTotals&, std::int32_t&) { b.At(0, 2) = Cell::Void(StoneType::Attack); },
        [](Board& b, PayoutTotals&, std::int32_t&) { b.Swap(Coord(0, 0), Coord(1, 0)); },
        [](Board&, PayoutTotals& t, std::int32_t&) { t.Resonance = -1; },
        [](Board&, PayoutTotals& t, std::int32_t&) { t.Damage = 0; },
        [](Board&, PayoutTotals&, std::int32_t& w) { w = 8; },
    };
    // Starting the set with the reference means that each new fingerprint must differ from the
    // unchanged state and from all the changes before it.
    std::set<std::uint64_t> seen{reference};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh clone for each round keeps an earlier change from mixing with the next.
        Board changed = board.Clone();
        PayoutTotals changedTotals = totals;
        std::int32_t weaves = 7;
        changes[i](changed, changedTotals, weaves);
        EXPECT_TRUE(seen.insert(Echo::Fingerprint(changed, changedTotals, weaves)).second) << i;
    }

    Board afflicted = board.Clone();
    afflicted.At(0, 0) = afflicted.At(0, 0).With(Affliction{AfflictionKind::Threat, 2, 900, 100});
    EXPECT_EQ(Echo::Fingerprint(afflicted, totals, 7), reference);
}

TEST(EchoReplayTest, AnEmptyLogReplaysToTheStartingBoard) {
    const CommandLog log(1234, "0.2.0");
    const BoardSession replayed = Echo::Replay(log);
    const BoardSession fresh = BoardSession::Start(1234);
    EXPECT_EQ(Echo::Fingerprint(replayed), Echo::Fingerprint(fresh));
    EXPECT_EQ(replayed.Board(), fresh.Board());
    EXPECT_EQ(replayed.Encounter(), nullptr);
    // A neighbouring seed must give another fingerprint; otherwise the equality above would prove
    // nothing.
    EXPECT_NE(Echo::Fingerprint(Echo::Replay(CommandLog(1235, "0.2.0"))), Echo::Fingerprint(fresh));
}

TEST(EchoReplayTest, TheBuildRewritesACopyOfTheGivenRules) {
    Ruleset base;
    base.AttackDamagePct = 50;
    CommandLog log(9, base.Version);
    log.SetBuildId("momentum.edge+resonance.reach");
    const BoardSession built = Echo::Replay(log, base);
    // The build adds 10 to whatever it starts from: 50 becomes 60, and the default rules, used
    // when no base is given, end at 110. The base stays at 50 because Replay changes a copy.
    EXPECT_EQ(built.Rules().AttackDamagePct, 60);
    EXPECT_EQ(built.Rules().FirstMoveRange, 2);
    EXPECT_EQ(base.AttackDamagePct, 50);
    EXPECT_EQ(Echo::Replay(log).Rules().AttackDamagePct, 110);

    const CommandLog plain(9, base.Version);
    // Without a build id the rules pass through as given.
    EXPECT_EQ(Echo::Replay(plain, base).Rules().AttackDamagePct, 50);
    EXPECT_EQ(Echo::Replay(plain).Rules().AttackDamagePct, Ruleset().AttackDamagePct);
}

// Whole headless runs of the heuristic player, read back from their echo text.
TEST(EchoReplayTest, ARunReplayedFromItsEchoGivesItsFingerprint) {
    struct Case {
        std::uint64_t Seed;
        std::int32_t Stage;
        const char* BuildId;
    };
    for (const Case c :
         {Case{.Seed = 7, .Stage = 1, .BuildId = ""},
          Case{.Seed = 20241, .Stage = 2, .BuildId = "guard.stance+guard.thrift+essence.salve"},
          Case{.Seed = 99,
          .Stage = 3,
          .BuildId = "momentum.edge+momentum.thrift+momentum.power+momentum.rampage"}}) {
        SCOPED_TRACE(c.Seed);
        const Build build = Build::Parse(c.BuildId);
        BoardSession played = BoardSession::Start(c.Seed, build.Apply());
        // Replay takes the build from the log, so the id has to be set before the log is written
        // out; without it the replay would run under plain default rules.
        played.Log().SetBuildId(build.Serialize());
        played.BeginEncounter(BossScript::Stage(1), 0);
        // Higher stages are entered one by one through NextStage, as in a real run, so that these
        // steps are replayed too.
        for (std::int32_t stage = 2; stage <= c.Stage; ++stage) played.NextStage(BossScript::Stage(stage), 0);
        HeuristicPlayer player;
        player.TimeoutMs = 120000;
        const RunResult result = player.Play(played);
        // Gives the log the session's final clock, so that time passed after the last command is
        // also recorded.
        played.Log().Touch(played.Clock());
        // Makes sure the run was long enough to mean something.
        ASSERT_GT(result.Weaves, 3);

        // The log goes through its text form first, so writing and reading are tested along with
        // the replay.
        const BoardSession replayed = Echo::Replay(CommandLog::Parse(played.Log().Serialize()));
        EXPECT_EQ(Echo::Fingerprint(replayed), Echo::Fingerprint(played));
        // The fingerprint does not see afflictions or health, so board and player health are
        // compared on their own.
        EXPECT_EQ(replayed.Board(), played.Board());
        EXPECT_EQ(replayed.Log().Serialize(), played.Log().Serialize());
        ASSERT_NE(replayed.Encounter(), nullptr);
        EXPECT_EQ(replayed.Encounter()->PlayerHp(), played.Encounter()->PlayerHp());
    }
}

}  // namespace
}  // namespace Ombrel::Core
