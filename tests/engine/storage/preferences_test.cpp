/*
 * Exercises Preferences, a store of integers that lives in memory and reaches preferences.txt in a
 * DataFolder through Flush. The tests change values through one object and then build a second one
 * on the same folder, so what the second reads is what really reached the disk. The file holds one
 * line per key, the key and its value parted by a space.
 */
#include "engine/storage/preferences.h"

#include "engine/runtime/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/log/log_capture.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using Testing::TempFolder;

TEST(Preferences, ChangesReachTheFileOnlyWhenFlushed) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    Preferences prefs(folder);
    EXPECT_EQ(prefs.GetInt("ombrel.music", 1), 1);
    // Asking with a default answers the default but does not store it, so the key is still absent.
    EXPECT_FALSE(prefs.HasKey("ombrel.music"));
    prefs.SetInt("ombrel.music", 0);
    prefs.SetInt("a.key", -7);
    EXPECT_EQ(prefs.GetInt("ombrel.music", 1), 0);
    EXPECT_EQ(Preferences(folder).GetInt("ombrel.music", 1), 1) << "not written before the flush";

    EXPECT_TRUE(prefs.Flush());
    // The lines are sorted by key: "a.key" was set second and still comes first.
    EXPECT_EQ(folder.ReadText("preferences.txt"), "a.key -7\nombrel.music 0\n");
    Preferences reread(folder);
    EXPECT_EQ(reread.GetInt("ombrel.music", 1), 0);
    EXPECT_EQ(reread.GetInt("a.key"), -7);

    prefs.DeleteKey("a.key");
    prefs.Flush();
    EXPECT_EQ(folder.ReadText("preferences.txt"), "ombrel.music 0\n");
}

TEST(Preferences, TheWorldFlushesWhenItIsTornDown) {
    TempFolder temp;
    {
        World world;
        world.UseDataFolder(temp.Path());
        world.Prefs().SetInt("ombrel.music", 0);
    }
    // No Flush was called and the World is gone by now, so only its destruction can have saved the
    // 0.
    EXPECT_EQ(Preferences(DataFolder(temp.Path())).GetInt("ombrel.music", 1), 0);
}

TEST(Preferences, WithoutAFolderTheyLiveInMemory) {
    Preferences prefs;
    prefs.SetInt("k", 2);
    EXPECT_EQ(prefs.GetInt("k"), 2);
    // With no folder there is nothing to write to, and that counts as success, not as a failed
    // save.
    EXPECT_TRUE(prefs.Flush());
    World world;
    EXPECT_THROW(world.Data(), StorageError);
}

TEST(Preferences, DamagedLinesAreSkippedAndTheRestKept) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    // The carriage return after "good 1" and the spaces around "spaced" are tolerated, and "last
    // 2" counts without a newline. 99999999999 does not fit a 32-bit int, and "trail" has a second
    // value, so both lines are dropped whole.
    folder.WriteTextAtomic(
        "preferences.txt",
        // An editor's byte order mark first.
        "\xEF\xBB\xBF"
        "good 1\r\nnonsense\nbad x\nover 99999999999\n  spaced   3  \n\ntrail 4 5\nlast 2");
    Preferences prefs(folder);
    EXPECT_EQ(prefs.GetInt("good"), 1);
    EXPECT_EQ(prefs.GetInt("spaced"), 3);
    EXPECT_EQ(prefs.GetInt("last"), 2);
    for (const char* skipped : {"nonsense", "bad", "over", "trail"}) {
        EXPECT_FALSE(prefs.HasKey(skipped)) << skipped;
    }
}

TEST(Preferences, KeysMustBePlainWords) {
    TempFolder temp;
    Preferences prefs(DataFolder{temp.Path()});
    // A space ends the key and a newline ends the line in the file, so a key holding either could
    // not be read back.
    for (const char* key : {"", "two words", "line\nbreak", "tab\there"}) {
        EXPECT_THROW(prefs.SetInt(key, 1), std::invalid_argument) << key;
        EXPECT_THROW(prefs.GetInt(key), std::invalid_argument) << key;
    }
}

TEST(Preferences, FailedFlushIsLoggedAndKeepsTheChangesForTheNextTry) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    Preferences prefs(folder);
    prefs.SetInt("k", 5);
    // Writing a file below that name turns preferences.txt into a folder, which Flush cannot
    // replace with its text.
    folder.WriteTextAtomic("preferences.txt/blocker", "");
    Testing::LogCapture log;
    EXPECT_FALSE(prefs.Flush());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text, ::testing::StartsWith("The preferences could not be saved: "));

    folder.Delete("preferences.txt/blocker");
    folder.Delete("preferences.txt");
    // Nothing is set again in between, so the 5 must have stayed pending through the failed flush.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences(folder).GetInt("k"), 5);
}

}  // namespace
}  // namespace Ombrel::Engine
