/*
 * Checks the ledger of the best fifty runs, kept in runs.txt, together with one echo file per run
 * in the echoes folder. Most tests store fifty runs, disturb the files or the disk, call Record or
 * Load, and compare ranks, files and warnings. Record ranks a run, writes its echo and the ledger,
 * and deletes the echoes of runs pushed out. Load also sweeps echoes that no kept run names, but
 * not while the ledger is unreadable or a copy of it lies aside. A failed record has to leave the
 * files as they were.
 */
#include <sys/stat.h>

#include <functional>

#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

using namespace std::chrono;

class RunLedgerStoreTest : public StoreTest {
  protected:
    // Fifty stored runs with ids 1..50, run n lasting n seconds at stage 2, each with its echo.
    void StoreFiftyRuns() {
        // Runs rank by stage first and then by longer time, so at equal stage run 50 is the best
        // and run 1 is the first to be pushed out.
        Core::RunLedger ledger;
        for (int n = 1; n <= 50; ++n) {
            ledger.Add(std::make_shared<const Core::RunRecord>(Run(n, 2, n * 1000)));
            WriteFile("echoes/" + std::to_string(n) + ".txt", EchoOf(n));
        }
        WriteFile("runs.txt", ledger.Serialize());
    }

    static Core::RunRecord Run(std::int64_t id, int stage, int ms) {
        Core::RunRecord run;
        run.Id = id;
        run.When = sys_days(2025y / 6 / 1) + seconds(id % 1000);
        run.Stage = stage;
        run.Ms = ms;
        // The seed is the one LogOf gives the same id, so a run and its echo agree.
        run.Seed = static_cast<std::uint64_t>(id) * 7;
        return run;
    }

    // A run's command log; moves make it longer.
    static Core::CommandLog LogOf(std::int64_t id, int moves = 0) {
        // Some tests use the ids -1 and 0. The cast to unsigned wraps around for a negative id,
        // which is well defined, so its seed is still the same each time.
        Core::CommandLog log(static_cast<std::uint64_t>(id) * 7, "0.2.0");
        for (int i = 0; i < moves; ++i) log.Move(100 * i, Core::Coord(1, 2), Core::Coord(2, 2));
        return log;
    }
    static std::string EchoOf(std::int64_t id) { return LogOf(id).Serialize(); }

    static std::int32_t Record(const Core::RunRecord& run, const Core::CommandLog& echo) {
        // A rank of 0 means the run was not kept, either because it fell below the fifty or
        // because it could not be saved.
        return RunLedgerStore::Record(run, &echo).Rank;
    }

    int LedgerLines() const {
        const std::string text = ReadFile("runs.txt");
        // The first line is the ledger's header and not a run, so it is taken off the count.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;
    }
};

TEST_F(RunLedgerStoreTest, MissingFileGivesAnEmptyLedgerQuietly) {
    EXPECT_EQ(RunLedgerStore::Load().Count(), 0);
    EXPECT_TRUE(Warnings.empty());
    EXPECT_EQ(RunLedgerStore::Path(), Root / "runs.txt");
    // An id of this size does not fit in 32 bits and must still appear in the name with every
    // digit.
    EXPECT_EQ(RunLedgerStore::EchoPath(638700000000000000), Root / "echoes" / "638700000000000000.txt");
}

TEST_F(RunLedgerStoreTest, FirstRecordMakesTheEchoFolder) {
    EXPECT_EQ(Record(Run(77, 3, 5000), LogOf(77)), 1);
    EXPECT_EQ(ReadFile("echoes/77.txt"), EchoOf(77));
    EXPECT_EQ(RunLedgerStore::Load().Best()->Id, 77);
    // A run without an echo is ranked and listed all the same.
    EXPECT_EQ(RunLedgerStore::Record(Run(78, 1, 5000), nullptr).Rank, 2);
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/78.txt"));
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(RunLedgerStoreTest, KeepsTheBestFiftyWritingTheKeptEchoAndDeletingTheDroppedOne) {
    StoreFiftyRuns();
    // Runs 26 to 50 lasted longer than 25.5 s, which puts 25 ahead and gives rank 26. The ledger
    // then holds 51, so run 1 goes and takes its echo with it.
    EXPECT_EQ(Record(Run(100, 2, 25500), LogOf(100)), 26);
    EXPECT_EQ(ReadFile("echoes/100.txt"), EchoOf(100));
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/1.txt"));
    EXPECT_TRUE(std::filesystem::exists(Root / "echoes/2.txt"));
    EXPECT_EQ(LedgerLines(), 50);

    // Stage 5 beats stage 2 even with a time of 1 ms. Run 2 is now the worst and is pushed out.
    EXPECT_EQ(Record(Run(101, 5, 1), LogOf(101)), 1);
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/2.txt"));
    const Core::RunLedger ledger = RunLedgerStore::Load();
    EXPECT_EQ(ledger.Count(), 50);
    EXPECT_EQ(ledger.Best()->Id, 101);
    // Counts the ledger, the echoes folder itself and fifty echoes.
    EXPECT_EQ(Snapshot().size(), 1u + 1u + 50u);
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(RunLedgerStoreTest, ARunBelowTheFiftyChangesNoFile) {
    StoreFiftyRuns();
    const auto before = Snapshot();
    EXPECT_EQ(Record(Run(100, 1, 1), LogOf(100)), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RunLedgerStoreTest, AClockSetBackNeverTakesAnotherRunsEcho) {
    StoreFiftyRuns();
    // Id 30 is taken, as is each id from 1 to 50, so the run is stored under 51. Its log is made
    // from 999 so that the two echoes can be told apart by their text.
    EXPECT_EQ(Record(Run(30, 5, 1), LogOf(999)), 1);
    EXPECT_EQ(ReadFile("echoes/30.txt"), EchoOf(30));
    EXPECT_EQ(ReadFile("echoes/51.txt"), EchoOf(999));
    EXPECT_EQ(RunLedgerStore::Load().Best()->Id, 51);
}

TEST_F(RunLedgerStoreTest, FailedRecordsLeaveEveryOldFileAsItWas) {
    struct Case {
        const char* What;
        rlim_t DiskLimit;
    };
    const Core::CommandLog echo = LogOf(100, 30);
    // The echo is written before the ledger. With 30 moves it is longer than 200 bytes but fits in
    // 1000, while a ledger of fifty runs does not, so the two limits stop the record at different
    // files.
    const Case cases[] = {
        {.What = "a disk full before the echo is whole", .DiskLimit = 200},
        {.What = "a disk full before the ledger is whole", .DiskLimit = 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Root / "echoes");
        Warnings.clear();
        StoreFiftyRuns();
        const auto before = Snapshot();
        RunLedgerStore::Outcome outcome;
        {
            FullDisk full(c.DiskLimit);
            outcome = RunLedgerStore::Record(Run(100, 5, 1), &echo);
        }
        // Not on disk, so not ranked: the best of the ledger in memory alone is no best run.
        EXPECT_EQ(outcome.Rank, 0);
        EXPECT_FALSE(outcome.Saved);
        // In the second case the new echo was already on disk, so it has to be taken away again
        // for the snapshots to match.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(Warned("[Ombrel] The run could not be kept: ")) << ::testing::PrintToString(Warnings);
    }
}

TEST_F(RunLedgerStoreTest, EachDroppedEchoIsDeletedOnItsOwn) {
    // A ledger file of 52 runs: the next record pushes out three, and the worst one's echo cannot go.
    StoreFiftyRuns();
    std::string text = ReadFile("runs.txt");
    // Both added runs are at stage 1 and rank below the fifty. With the new run the ledger holds
    // 53, so -1, 0 and 1 are pushed out.
    for (int n : {-1, 0}) {
        text += "run " + std::to_string(n) + " 2025-06-01T00:00:00Z 1 1 5 0 0 0 0 0 -\n";
        WriteFile("echoes/" + std::to_string(n) + ".txt", EchoOf(n));
    }
    WriteFile("runs.txt", text);
    std::filesystem::remove(Root / "echoes/-1.txt");
    // A folder with something in it cannot be removed as a file can, so deleting this echo fails
    // for any user. The other two must still go.
    WriteFile("echoes/-1.txt/stuck", "a folder that will not go");

    EXPECT_EQ(Record(Run(100, 5, 1), LogOf(100)), 1);
    EXPECT_TRUE(Warned("[Ombrel] An old echo could not be deleted: "));
    EXPECT_FALSE(Warned("[Ombrel] The run could not be kept: "));
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/0.txt"));
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/1.txt"));
    EXPECT_TRUE(std::filesystem::exists(Root / "echoes/100.txt"));
    EXPECT_EQ(LedgerLines(), 50);
}

TEST_F(RunLedgerStoreTest, AnUnreadableLedgerIsKeptAsideAndItsEchoesStay) {
    StoreFiftyRuns();
    std::filesystem::rename(Root / "runs.txt", Root / "saved");
    // A folder under the ledger's name fails to read even for the superuser, while the old text
    // stays inside it for comparison.
    std::filesystem::create_directory(Root / "runs.txt");
    std::filesystem::rename(Root / "saved", Root / "runs.txt" / "inside");
    const std::string old = ReadFile("runs.txt/inside");

    // Rank 1 shows that the ledger started out empty: against the fifty old runs a stage 1 run
    // would have got 0.
    EXPECT_EQ(Record(Run(100, 1, 1), LogOf(100)), 1);
    EXPECT_TRUE(Warned("[Ombrel] The runs could not be read: "));
    EXPECT_EQ(ReadFile("runs.txt.unreadable/inside"), old);
    EXPECT_EQ(RunLedgerStore::Load().Count(), 1);
    // The new ledger names none of these echoes, but the copy kept aside does, so neither the
    // record nor the load may sweep them.
    for (int n = 1; n <= 50; ++n)
        EXPECT_TRUE(std::filesystem::exists(Root / ("echoes/" + std::to_string(n) + ".txt")));
}

TEST_F(RunLedgerStoreTest, WhatElseIsNamedEchoesIsKeptAsideAndTheFolderMade) {
    // A link to a folder elsewhere holding what looks like an orphan echo and a killed write's
    // temporary: neither is the game's to delete.
    const std::string elsewhere[] = {"elsewhere/7.txt", "elsewhere/.7.txt.tmp.Ab12Cd"};
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a plain file", [this] { WriteFile("echoes", "not a folder"); }},
        {"a link to a folder elsewhere",
         [&] {
             for (const std::string& file : elsewhere) WriteFile(file, "x");
             std::filesystem::create_symlink("elsewhere", Root / "echoes");
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        StoreFiftyRuns();
        std::filesystem::remove_all(Root / "echoes");
        // Clears the aside name used by the previous case, as otherwise the next copy would get a
        // numbered name. When that is a link, remove takes the link and not its target.
        std::filesystem::remove(Root / "echoes.unreadable");
        Warnings.clear();
        make();
        // The type is read without following links, so the link has to be moved aside as a link,
        // with the folder it points to left where it is.
        const auto before = std::filesystem::symlink_status(Root / "echoes").type();
        EXPECT_EQ(Record(Run(100, 5, 1), LogOf(100)), 1);
        EXPECT_EQ(std::filesystem::symlink_status(Root / "echoes.unreadable").type(), before);
        EXPECT_EQ(ReadFile("echoes/100.txt"), EchoOf(100));
        EXPECT_EQ(RunLedgerStore::Load().Best()->Id, 100);
        EXPECT_TRUE(Warned("[Ombrel] The unreadable echoes was kept as echoes.unreadable"));
        EXPECT_FALSE(Warned("[Ombrel] The run could not be kept: "));
        for (const std::string& file : elsewhere)
            EXPECT_EQ(std::filesystem::exists(Root / file), std::string(what) != "a plain file") << file;
        // The next run finds the folder in place.
        EXPECT_EQ(Record(Run(101, 5, 1), LogOf(101)), 1);
        EXPECT_EQ(ReadFile("echoes/101.txt"), EchoOf(101));
    }
    EXPECT_EQ(ReadFile("elsewhere/7.txt"), "x");
}

TEST_F(RunLedgerStoreTest, LoadingDeletesEchoesNoKeptRunNamesAndLeftoverTemporaries) {
    StoreFiftyRuns();
    // A kill after the ledger was written but before a dropped run's echo went.
    WriteFile("echoes/999.txt", EchoOf(999));
    // Not named like echoes: never ours to delete.
    for (const char* other : {"echoes/notes.txt", "echoes/007.txt", "echoes/12", "echoes/+3.txt"})
        WriteFile(other, "x");
    // A write cut short: a recognised temporary, swept and never read as a save.
    WriteFile(".runs.txt.tmp.Ab12Cd", "ledger 1\nrun 123 2025-06-01T00:00:00Z 1 5 9 0 0 0 0 0 -\n");
    WriteFile("echoes/.123.txt.tmp.Ab12Cd", EchoOf(123));

    const Core::RunLedger ledger = RunLedgerStore::Load();
    EXPECT_EQ(ledger.Count(), 50);
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/999.txt"));
    for (int n = 1; n <= 50; ++n)
        EXPECT_TRUE(std::filesystem::exists(Root / ("echoes/" + std::to_string(n) + ".txt")));
    // An echo's name has to be exactly what EchoPath writes for its id. 007 would be written as 7,
    // 12 lacks the ending and +3 carries a sign, so none of them counts as an orphan.
    for (const char* other : {"echoes/notes.txt", "echoes/007.txt", "echoes/12", "echoes/+3.txt"})
        EXPECT_TRUE(std::filesystem::exists(Root / other)) << other;
    EXPECT_FALSE(std::filesystem::exists(Root / ".runs.txt.tmp.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/.123.txt.tmp.Ab12Cd"));
}

TEST_F(RunLedgerStoreTest, EchoesStayWhileTheLedgerCannotBeReadWhole) {
    struct Case {
        const char* What;
        std::function<void(const std::filesystem::path& file)> Spoil;
        const char* Warning;
    };
    const Case cases[] = {
        {.What = "a damaged line",
         .Spoil =
             [this](const std::filesystem::path&) {
                 std::string text = ReadFile("runs.txt");
                 // The digit 0 becomes the letter O, so run 50 can no longer be read though its
                 // echo still belongs to it. That leaves 49 runs, and the record further down
                 // fills the fiftieth place without pushing one out.
                 text.replace(text.find("run 50 "), 7, "run 5O ");
                 WriteFile("runs.txt", text);
             },
         .Warning = "[Ombrel] 1 line of runs.txt could not be read"},
        {.What = "an empty file",
         .Spoil = [this](const std::filesystem::path&) { WriteFile("runs.txt", ""); },
         .Warning = "[Ombrel] runs.txt is empty"},
        {.What = "garbage",
         .Spoil = [this](const std::filesystem::path&) { WriteFile("runs.txt", "\x01\x7f\xff nonsense\n"); },
         .Warning = "[Ombrel] 1 line of runs.txt could not be read"},
        {.What = "a link that leads nowhere",
         .Spoil =
             [](const std::filesystem::path& file) {
                 std::filesystem::remove(file);
                 // A check that follows the link finds no file here. Taking that for a ledger that
                 // was never written would make every echo an orphan and delete them.
                 std::filesystem::create_symlink("nowhere.txt", file);
             },
         .Warning = "[Ombrel] The runs could not be read: "},
        {.What = "a loop of links",
         .Spoil =
             [](const std::filesystem::path& file) {
                 std::filesystem::remove(file);
                 // The link points to itself, so following it ends in an error and not in a plain
                 // "not found".
                 std::filesystem::create_symlink("runs.txt", file);
             },
         .Warning = "[Ombrel] The runs could not be read: "},
        {.What = "a pipe",
         .Spoil =
             [](const std::filesystem::path& file) {
                 std::filesystem::remove(file);
                 ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
             },
         .Warning = "[Ombrel] The runs could not be read: "},
    };
    const auto everyEchoIsThere = [this] {
        // 999 is in no ledger, yet it has to stay as well: while some runs cannot be read, nobody
        // can tell whether one of them names it.
        for (int n : {1, 25, 50, 999})
            EXPECT_TRUE(std::filesystem::exists(Root / ("echoes/" + std::to_string(n) + ".txt"))) << n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Root);
        std::filesystem::create_directory(Root);
        StoreFiftyRuns();
        WriteFile("echoes/999.txt", EchoOf(999));
        c.Spoil(Root / "runs.txt");
        Warnings.clear();
        RunLedgerStore::Load();
        everyEchoIsThere();
        EXPECT_TRUE(Warned(c.Warning)) << ::testing::PrintToString(Warnings);
        EXPECT_FALSE(Warned("[Ombrel] An old echo")) << ::testing::PrintToString(Warnings);

        // Once a new ledger is written, the copy kept aside and the echoes it names stay together.
        const RunLedgerStore::Outcome recorded = RunLedgerStore::Record(Run(100, 5, 1), nullptr);
        EXPECT_TRUE(recorded.Saved);
        EXPECT_EQ(recorded.Rank, 1);
        EXPECT_TRUE(StoreFolder::HasAsideCopy(StoreFolder::Open(), "runs.txt"));
        // The new ledger reads without trouble, so now the copy kept aside is what holds the sweep
        // back.
        RunLedgerStore::Load();
        everyEchoIsThere();
    }
}

TEST_F(RunLedgerStoreTest, WithoutALedgerFileEveryEchoIsAnOrphan) {
    WriteFile("echoes/5.txt", EchoOf(5));
    EXPECT_EQ(RunLedgerStore::Load().Count(), 0);
    // With no ledger and no copy aside, no run can lay claim to the echo, so the load sweeps it.
    EXPECT_FALSE(std::filesystem::exists(Root / "echoes/5.txt"));
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(RunLedgerStoreTest, AFolderThatCannotBeLookedIntoCostsTheRunNotTheGame) {
    struct Case {
        const char* What;
        std::filesystem::path Folder;
    };
    // Looking up a path through a link to itself, or through a plain file, gives an error and not
    // "not found". The filesystem calls that throw would carry it out into the game.
    std::filesystem::create_symlink("loop", Root / "loop");
    WriteFile("plain", "a file, not a folder");
    const Case cases[] = {
        {.What = "a loop of links", .Folder = Root / "loop"},
        {.What = "a folder inside a loop of links", .Folder = Root / "loop" / "data"},
        {.What = "a folder inside a file", .Folder = Root / "plain" / "data"},
    };
    const Core::CommandLog echo = LogOf(100, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StoreFolder::Use(c.Folder);
        Warnings.clear();
        RunLedgerStore::Outcome outcome;
        ASSERT_NO_THROW(outcome = RunLedgerStore::Record(Run(100, 5, 1), &echo));
        EXPECT_EQ(outcome.Rank, 0);
        EXPECT_FALSE(outcome.Saved);
        EXPECT_TRUE(Warned("[Ombrel] The run could not be kept: ")) << ::testing::PrintToString(Warnings);
        // Starts as true so that the false checked below has to come from Save.
        bool saved = true;
        ASSERT_NO_THROW(saved = CareerStore::Save(Core::Career()));
        EXPECT_FALSE(saved);
    }
}

TEST_F(RunLedgerStoreTest, NoFolderIsReportedOnce) {
    StoreFolder::Forget();
    EXPECT_EQ(RunLedgerStore::Load().Count(), 0);
    // A load looks for the ledger and for stray echoes, but the absent folder may be told just
    // once.
    ASSERT_EQ(Warnings.size(), 1u) << ::testing::PrintToString(Warnings);
    EXPECT_TRUE(Warned("[Ombrel] The runs could not be read: "));
}

TEST_F(RunLedgerStoreTest, VolatileModeTouchesNoFile) {
    RunLedgerStore::Volatile = true;
    EXPECT_EQ(Record(Run(5, 2, 100), LogOf(5)), 1);
    // Stage 3 beats the stage 2 run held in memory, so this one takes rank 1 in turn.
    EXPECT_EQ(Record(Run(6, 3, 100), LogOf(6)), 1);
    EXPECT_EQ(RunLedgerStore::Load().Count(), 2);
    EXPECT_TRUE(Snapshot().empty());
    RunLedgerStore::ForgetVolatile();
    EXPECT_EQ(RunLedgerStore::Load().Count(), 0);
}

}  // namespace
}  // namespace Ombrel::Game
