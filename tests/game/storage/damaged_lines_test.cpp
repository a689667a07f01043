#include <functional>

#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

class DamagedLinesTest : public StoreTest {};

struct StoreCase {
    const char* File;
    std::string Damaged;  // the stored text, with lines its reader cannot read
    std::function<void()> Load;
    std::function<void()> Save;  // replaces the file with what was read, plus something new
};

// The loss of a line is told once per load, and the damaged text is kept aside before the first
// save replaces it; a clean file is never copied.
TEST_F(DamagedLinesTest, SkippedLinesAreCountedAndTheFileKeptBeforeTheFirstSave) {
    Core::RunRecord run;
    run.Id = 9;
    run.Stage = 5;
    const StoreCase cases[] = {
        {.File = "career.txt",
         .Damaged = "career 1\nstage 3\nstage x\nfrobnicate\nstat Weaves 4\n",
         .Load = [] { CareerStore::Load(); },
         .Save = [] { CareerStore::Save(CareerStore::Load()); }},
        {.File = "runs.txt",
         .Damaged = "ledger 1\nrun 7 2025-06-01T00:00:00Z 1 3 500 0 0 0 0 42 -\nrun 8 2025-06-01T00:00:00Z 1 "
                    "3 500 0 0\n"
                    "garbage\n",
         .Load = [] { RunLedgerStore::Load(); },
         .Save = [run] { RunLedgerStore::Record(run, nullptr); }},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string file = c.File;
        WriteFile(file, c.Damaged);
        Warnings.clear();
        c.Load();
        EXPECT_EQ(Warnings, std::vector<std::string>{"[Ombrel] 2 lines of " + file +
                                                     " could not be read and were skipped"});
        EXPECT_EQ(ReadFile(file), c.Damaged) << "loading changes nothing";
        EXPECT_FALSE(std::filesystem::exists(Root / (file + ".damaged")));

        c.Save();
        EXPECT_EQ(ReadFile(file + ".damaged"), c.Damaged);
        EXPECT_NE(ReadFile(file), c.Damaged);
        EXPECT_TRUE(Warned("[Ombrel] A copy of the damaged " + file + " was kept as " + file + ".damaged"));
        Warnings.clear();
        c.Save();
        c.Load();
        EXPECT_TRUE(Warnings.empty()) << ::testing::PrintToString(Warnings);
        EXPECT_FALSE(std::filesystem::exists(Root / (file + ".damaged.2"))) << "the clean file is not copied";
    }
}

// A file saved again by a desktop editor, with a byte order mark and CR LF line ends, reads whole.
TEST_F(DamagedLinesTest, AnEditorsByteOrderMarkAndLineEndsDamageNothing) {
    const StoreCase cases[] = {
        {.File = "career.txt",
         .Damaged = "\xEF\xBB\xBF"
                    "career 1\r\nstage 3\r\nstat Weaves 4\r\n",
         .Load = [] { EXPECT_EQ(CareerStore::Load().HighestStage(), 3); },
         .Save = [] { CareerStore::Save(CareerStore::Load()); }},
        {.File = "runs.txt",
         .Damaged = "\xEF\xBB\xBF"
                    "ledger 1\r\nrun 7 2025-06-01T00:00:00Z 1 3 500 0 0 0 0 42 -\r\n",
         .Load = [] { EXPECT_EQ(RunLedgerStore::Load().Count(), 1); },
         .Save = [] { RunLedgerStore::Record(Core::RunRecord{}, nullptr); }},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.File);
        WriteFile(c.File, c.Damaged);
        Warnings.clear();
        c.Load();
        c.Save();
        EXPECT_TRUE(Warnings.empty()) << ::testing::PrintToString(Warnings);
        EXPECT_FALSE(std::filesystem::exists(Root / (std::string(c.File) + ".damaged")));
    }
}

TEST_F(DamagedLinesTest, OneSkippedLineIsToldInTheSingular) {
    WriteFile("career.txt", "career 1\nstage 2\nstage ?\n");
    CareerStore::Load();
    EXPECT_EQ(Warnings,
              std::vector<std::string>{"[Ombrel] 1 line of career.txt could not be read and was skipped"});
}

}  // namespace
}  // namespace Ombrel::Game
