/*
 * Checks how run records rank against one another, how the ledger cuts itself to fifty entries,
 * how it writes and reads its text, and how durations are shown. Records built by MakeRun and
 * Handle go in through Add, which keeps them in rank order and returns what no longer fits. Text
 * goes in through Parse, which keeps the lines it can read and counts those it skips. Serialize
 * and Parse have to agree, so the text tests go round through both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/progression/run_ledger.h"

namespace Ombrel::Core {
namespace {

using namespace std::chrono;

// The time is noon on a fixed day plus the given seconds, so records differ in time only where a
// test asks for it. Fields not set here keep their defaults; ExactText relies on a start stage of
// 1.
RunRecord MakeRun(std::int64_t id, bool scored, int score, int stage, int ms, int second = 0) {
    RunRecord run;
    run.Id = id;
    run.When = sys_days(2024y / 3 / 9) + 12h + seconds(second);
    run.Stage = stage;
    run.Ms = ms;
    run.Scored = scored;
    run.Score = score;
    return run;
}

// Allocates a new record on each call, so handles to equal records are still different pointers,
// which the rank test depends on.
RunHandle Handle(RunRecord run) {
    return std::make_shared<const RunRecord>(std::move(run));
}

TEST(RunRecordTest, LedgerOrder) {
    struct Case {
        const char* What;
        RunRecord Better;
        RunRecord Worse;
    };
    // A negative result means the first argument ranks ahead. Several losers are better on a later
    // key, such as 9000 ms against 1000 in the first case, which shows that the later key does not
    // overrule the earlier one.
    const Case cases[] = {
        {.What = "higher score whatever the stage",
         .Better = MakeRun(1, true, 500, 5, 1000),
         .Worse = MakeRun(2, true, 400, 5, 9000)},
        {.What = "scored before unscored",
         .Better = MakeRun(1, true, 0, 5, 1000),
         .Worse = MakeRun(2, false, 0, 4, 90000)},
        {.What = "unscored: higher stage",
         .Better = MakeRun(1, false, 999, 4, 1000),
         .Worse = MakeRun(2, false, 0, 3, 9000)},
        {.What = "same stage: longer run",
         .Better = MakeRun(1, false, 0, 3, 9000),
         .Worse = MakeRun(2, false, 0, 3, 8000)},
        {.What = "same length: later recording",
         .Better = MakeRun(1, false, 0, 3, 9000, 5),
         .Worse = MakeRun(2, false, 0, 3, 9000, 4)},
        {.What = "unscored ignores the score",
         .Better = MakeRun(1, false, 0, 3, 9000),
         .Worse = MakeRun(2, false, 900, 3, 8000)},
    };
    for (const Case& c : cases) {
        EXPECT_LT(RunRecord::Compare(c.Better, c.Worse), 0) << c.What;
        EXPECT_GT(RunRecord::Compare(c.Worse, c.Better), 0) << c.What;
    }
    // The ids differ and the result is still 0, so the id takes no part in the order.
    EXPECT_EQ(RunRecord::Compare(MakeRun(1, true, 5, 5, 5), MakeRun(2, true, 5, 5, 5)), 0);
}

TEST(RunLedgerTest, KeepsTheBestFiftyAndReportsRanks) {
    RunLedger ledger;
    // Lengths run from 1000 to 50000 ms at one stage, so id 50 ranks first and id 1 last.
    for (int i = 1; i <= 50; ++i) EXPECT_TRUE(ledger.Add(Handle(MakeRun(i, false, 0, 2, i * 1000))).empty());
    EXPECT_EQ(ledger.Count(), 50);
    EXPECT_EQ(ledger.Best()->Id, 50);

    // Stage 1 ranks below all the stage 2 runs, so the newcomer itself is handed back, and rank 0
    // means not held.
    const RunHandle worst = Handle(MakeRun(51, false, 0, 1, 1));
    auto out = ledger.Add(worst);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], worst);
    EXPECT_EQ(ledger.RankOf(worst), 0);

    // 25500 ms falls behind the 25 runs of 26000 to 50000 ms, which gives rank 26 and pushes out
    // id 1.
    const RunHandle middle = Handle(MakeRun(52, false, 0, 2, 25500));
    out = ledger.Add(middle);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Id, 1);
    EXPECT_EQ(ledger.RankOf(middle), 26);

    const RunHandle best = Handle(MakeRun(53, true, 10, 5, 1));
    ledger.Add(best);
    EXPECT_EQ(ledger.RankOf(best), 1);
    EXPECT_EQ(ledger.Best(), best);
    EXPECT_EQ(ledger.Count(), 50);
    // The rank is that of the very record, not of an equal one.
    EXPECT_EQ(ledger.RankOf(Handle(*best)), 0);
    EXPECT_EQ(ledger.RankOf(nullptr), 0);
    EXPECT_TRUE(ledger.Add(nullptr).empty());
    EXPECT_EQ(RunLedger().Best(), nullptr);
}

TEST(RunLedgerTextTest, ExactText) {
    RunLedger ledger;
    RunRecord scored = MakeRun(638461000000000000, true, 734, 5, 3725000, 7);
    scored.StartStage = 2;
    scored.Waves = 3;
    scored.Escalation = 4;
    scored.Seed = 18446744073709551615ull;
    scored.BuildId = "momentum.edge+guard.stance";
    RunRecord plain = MakeRun(-4, false, 0, 1, 0);
    plain.When = sys_days(1999y / 12 / 31) + 23h + 59min + 58s;
    // The lower-ranked run goes in first, so the text shows that lines follow rank and not the
    // order of adding.
    ledger.Add(Handle(plain));
    ledger.Add(Handle(scored));
    // The words are id, time, start stage, stage, length, scored flag, score, waves, escalation,
    // seed and build id, with a dash for an empty build id.
    const std::string text =
        "ledger 1\n"
        "run 638461000000000000 2024-03-09T12:00:07Z 2 5 3725000 1 734 3 4 18446744073709551615 "
        "momentum.edge+guard.stance\n"
        "run -4 1999-12-31T23:59:58Z 1 1 0 0 0 0 0 0 -\n";
    EXPECT_EQ(ledger.Serialize(), text);
    const RunLedger back = RunLedger::Parse(text);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(*back.Runs()[0], scored);
    EXPECT_EQ(*back.Runs()[1], plain);
    EXPECT_EQ(back.Serialize(), text);
}

TEST(RunLedgerTextTest, MalformedLinesAreSkipped) {
    const std::string good = "run 7 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 42 -";
    // The first twelve lines each break one rule, for example a seed one above the 64-bit maximum,
    // a doubled space or 30 February. The thirteenth is a header, which is passed over without
    // being counted.
    const std::vector<std::string> bad = {
        "run 8 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 42",
        "run x 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 42 -",
        "run 8 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 18446744073709551616 -",
        "run 8 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 -1 -",
        "run 8 2024-01-01 12:00:00 1 3 500 0 0 0 0 42 -",
        "run 8 2024-02-30T12:00:00Z 1 3 500 0 0 0 0 42 -",
        "run 8 2024-01-01T24:00:00Z 1 3 500 0 0 0 0 42 -",
        "run 8 0000-01-01T12:00:00Z 1 3 500 0 0 0 0 42 -",
        "run 8 2024-1-01T12:00:00Z 1 3 500 0 0 0 0 42 -",
        "run 8 2024-01-01T12:00:00Z 1 3 2147483648 0 0 0 0 42 -",
        "run 8 2024-01-01T12:00:00Z 1  3 500 0 0 0 0 42 -",
        "Run 8 2024-01-01T12:00:00Z 1 3 500 0 0 0 0 42 -",
        "ledger 1",
    };
    std::string text;
    for (const std::string& line : bad) text += line + "\n";
    text += "  " + good + " extra words\r\n";
    // In the scored place, the word true keeps the line but reads as not scored.
    text += "run 9 2024-01-01T12:00:00Z 1 3 400 true 5 0 0 42 b\n";
    // Written back as the last word, white space after the build id would be lost on the next read.
    text += "run 10 2024-01-01T12:00:00Z 1 3 300 0 0 0 0 42 c\t more";
    // Starts at -1 so that a count Parse failed to write would show.
    std::int32_t skipped = -1;
    const RunLedger ledger = RunLedger::Parse(text, &skipped);
    ASSERT_EQ(ledger.Count(), 3);
    EXPECT_EQ(skipped, static_cast<std::int32_t>(bad.size()) - 1) << "the header is no damage";
    RunLedger::Parse(ledger.Serialize(), &skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(ledger.Runs()[2]->BuildId, "c");
    EXPECT_EQ(RunLedger::Parse(ledger.Serialize()).Serialize(), ledger.Serialize());
    EXPECT_EQ(ledger.Runs()[0]->Id, 7);
    EXPECT_EQ(ledger.Runs()[0]->BuildId, "");
    EXPECT_EQ(ledger.Runs()[1]->Id, 9);
    EXPECT_FALSE(ledger.Runs()[1]->Scored);
    EXPECT_EQ(ledger.Runs()[1]->BuildId, "b");
    EXPECT_EQ(RunLedger::Parse("").Count(), 0);
}

TEST(RunLedgerTextTest, ReadingDoesNotCutTheLedger) {
    std::string text = "ledger 1\n";
    for (int i = 0; i < 60; ++i)
        text +=
            "run " + std::to_string(i) + " 2024-01-01T12:00:00Z 1 2 " + std::to_string(i) + " 0 0 0 0 1 -\n";
    RunLedger ledger = RunLedger::Parse(text);
    EXPECT_EQ(ledger.Count(), 60);
    EXPECT_EQ(ledger.Best()->Id, 59);
    // Sixty parsed runs and the new one make 61, and cutting to 50 returns 11.
    EXPECT_EQ(ledger.Add(Handle(MakeRun(100, false, 0, 1, 0))).size(), 11u);
    EXPECT_EQ(ledger.Count(), 50);
}

TEST(RunLedgerTest, TimeText) {
    struct Case {
        std::int64_t Ms;
        const char* Text;
    };
    // Seconds are cut off, not rounded, so 59999 ms gives 0:59, and negative lengths show as zero.
    // The hour part appears from 3600000 ms on. The largest 32-bit value is 2147483 s, which is
    // 596 h, 31 min and 23 s.
    for (Case c : {Case{.Ms = -5, .Text = "0:00"}, Case{.Ms = 0, .Text = "0:00"},
                   Case{.Ms = 65000, .Text = "1:05"}, Case{.Ms = 59999, .Text = "0:59"},
                   Case{.Ms = 3599999, .Text = "59:59"}, Case{.Ms = 3600000, .Text = "1:00:00"},
                   Case{.Ms = 3725000, .Text = "1:02:05"}, Case{.Ms = 2147483647, .Text = "596:31:23"}})
        EXPECT_EQ(RunLedger::TimeText(c.Ms), c.Text) << c.Ms;
}

}  // namespace
}  // namespace Ombrel::Core
