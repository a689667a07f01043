/*
 * Checks how the career file is loaded, saved and protected, using real files in the fixture's
 * folder. Most tests put something at career.txt, or make the disk or folder refuse writes, then
 * call CareerStore and compare file contents, snapshots of the folder and the collected warnings.
 * Two rules run through them: a failed save leaves the old file untouched, and a file that cannot
 * be read is moved aside before a new one takes its name. Load answers a failure with a fresh
 * career at stage 1, and Save with false.
 */
#include <sys/stat.h>

#include <functional>

#include "tests/game/storage/store_fixture.h"

namespace Ombrel::Game {
namespace {

using CareerStoreTest = StoreTest;

Core::Career SomeCareer() {
    return Core::Career::Parse("stage 3\nstat Weaves 12\ndone weave\n");
}

// Differs from SomeCareer in its stage and its Weaves count, so a comparison shows which of the
// two careers survived.
const std::string OldCareer = "career 1\nstage 4\nlocked 0\nstat Weaves 40\ndone weave\n";

TEST_F(CareerStoreTest, MissingFileGivesAFreshCareerQuietly) {
    EXPECT_EQ(CareerStore::Load().Serialize(), Core::Career().Serialize());
    EXPECT_TRUE(Warnings.empty());
    EXPECT_EQ(CareerStore::Path(), Root / "career.txt");
}

TEST_F(CareerStoreTest, SaveReplacesTheFileWhole) {
    std::string longer = OldCareer;
    // Makes the old file over 6000 characters long, so a save that wrote over its start without
    // cutting the rest would leave a tail behind.
    for (int i = 0; i < 400; ++i) longer += "stat Weaves " + std::to_string(i) + "\n";
    WriteFile("career.txt", longer);
    CareerStore::Save(SomeCareer());
    EXPECT_EQ(ReadFile("career.txt"), SomeCareer().Serialize());
    EXPECT_EQ(CareerStore::Load().Serialize(), SomeCareer().Serialize());
    // No temporary file is left beside it.
    EXPECT_EQ(Snapshot().size(), 1u);
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(CareerStoreTest, AFullDiskLeavesTheOldFileAsItWas) {
    WriteFile("career.txt", OldCareer);
    Core::Career big = SomeCareer();
    // The extra entries push the text past the 64 bytes the disk will take, so the save breaks off
    // partway.
    for (int i = 0; i < 50; ++i) big.Assign("node" + std::to_string(i), 1);
    const auto before = Snapshot();
    {
        FullDisk full(64);
        CareerStore::Save(big);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Warned("[Ombrel] The career could not be saved: ")) << ::testing::PrintToString(Warnings);
}

// A run completes many challenges, each saving the career: a failure that stays is told once, and
// again only after a save has got through.
TEST_F(CareerStoreTest, AFailureThatRepeatsIsToldOnceUntilASaveGetsThrough) {
    const auto saveTwice = [] {
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(CareerStore::Save(SomeCareer()));
    };
    {
        FullDisk full(16);
        saveTwice();
    }
    EXPECT_EQ(Warnings.size(), 1u) << ::testing::PrintToString(Warnings);
    // A save that gets through makes the next failure news again; the count of 2 below still
    // includes the first warning.
    EXPECT_TRUE(CareerStore::Save(SomeCareer()));
    {
        FullDisk full(16);
        saveTwice();
    }
    EXPECT_EQ(Warnings.size(), 2u) << ::testing::PrintToString(Warnings);

    // The data folder's name taken by a plain file: nothing can be read or saved, told once each.
    Warnings.clear();
    WriteFile("plain", "x");
    // The last save above failed and was told, and none has got through since. The warning is
    // still expected again, because this failure has another folder and another cause.
    StoreFolder::Use(Root / "plain");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CareerStore::Load().HighestStage(), 1);
        EXPECT_FALSE(CareerStore::Save(SomeCareer()));
    }
    ASSERT_EQ(Warnings.size(), 2u) << ::testing::PrintToString(Warnings);
    EXPECT_TRUE(Warned("[Ombrel] The career could not be read: "));
    EXPECT_TRUE(Warned("[Ombrel] The career could not be saved: "));
}

TEST_F(CareerStoreTest, AnUnwritableFolderLeavesTheOldFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    WriteFile("career.txt", OldCareer);
    const auto before = Snapshot();
    // Replacing a file by way of a temporary one needs write permission on the folder, not on the
    // file.
    std::filesystem::permissions(Root, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    CareerStore::Save(SomeCareer());
    // Given back before the checks, because nothing in the folder can be removed without it.
    std::filesystem::permissions(Root, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Warned("[Ombrel] The career could not be saved: "));
}

TEST_F(CareerStoreTest, AnUnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
    // A folder where the file should be cannot be read by anyone, the superuser included.
    WriteFile("career.txt/inside", OldCareer);
    // The load itself moves the folder aside, as the warnings show before any save is made. The
    // save then finds the name free.
    EXPECT_EQ(CareerStore::Load().Serialize(), Core::Career().Serialize());
    EXPECT_TRUE(Warned("[Ombrel] The career could not be read: "));
    EXPECT_TRUE(Warned("[Ombrel] The unreadable career.txt was kept as career.txt.unreadable"));
    CareerStore::Save(SomeCareer());
    EXPECT_EQ(ReadFile("career.txt"), SomeCareer().Serialize());
    EXPECT_EQ(ReadFile("career.txt.unreadable/inside"), OldCareer);
}

TEST_F(CareerStoreTest, ASaveWithoutALoadAlsoKeepsAnUnreadableFile) {
    WriteFile("career.txt/inside", OldCareer);
    // The first aside name is already taken, so the copy has to go to the next number and leave
    // the older one alone.
    WriteFile("career.txt.unreadable", "an older one");
    CareerStore::Save(SomeCareer());
    EXPECT_EQ(ReadFile("career.txt"), SomeCareer().Serialize());
    EXPECT_EQ(ReadFile("career.txt.unreadable"), "an older one");
    EXPECT_EQ(ReadFile("career.txt.unreadable.2/inside"), OldCareer);
    EXPECT_TRUE(Warned("[Ombrel] The unreadable career.txt was kept as career.txt.unreadable.2"));
}

TEST_F(CareerStoreTest, PermissionDeniedReadIsKeptAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    WriteFile("career.txt", OldCareer);
    std::filesystem::permissions(Root / "career.txt", std::filesystem::perms::none);
    CareerStore::Load();
    // Moving a file needs no right to read it, so it arrives aside with its permissions still
    // empty. The test has to grant reading before it can compare the text.
    std::filesystem::permissions(Root / "career.txt.unreadable", std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadFile("career.txt.unreadable"), OldCareer);
    EXPECT_TRUE(Warned("[Ombrel] The career could not be read: "));
}

TEST_F(CareerStoreTest, ACareerThatIsNoPlainFileIsKeptAsideUnreadAndNeverCopied) {
    using Make = std::function<void(const std::filesystem::path&)>;
    // Opening a pipe to read waits for a writer, and /dev/zero never ends. The store has to look
    // at the kind of file before reading, or the test hangs.
    const std::vector<std::pair<const char*, Make>> cases = {
        {"a pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to an endless device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(Root);
        std::filesystem::create_directory(Root);
        Warnings.clear();
        make(Root / "career.txt");
        EXPECT_EQ(CareerStore::Load().Serialize(), Core::Career().Serialize());
        EXPECT_TRUE(Warned("[Ombrel] The career could not be read: ")) << ::testing::PrintToString(Warnings);
        // symlink_status does not follow links, so for the second case this finds the link itself,
        // moved as it was.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Root / "career.txt.unreadable")));
        EXPECT_TRUE(CareerStore::Save(SomeCareer()));
        EXPECT_EQ(ReadFile("career.txt"), SomeCareer().Serialize());
        // The new file is readable and writable by its owner alone, whatever stood at the name
        // before.
        EXPECT_EQ(std::filesystem::status(Root / "career.txt").permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_FALSE(std::filesystem::exists(Root / "career.txt.damaged"));
    }
}

TEST_F(CareerStoreTest, NoFolderIsReportedNotFatal) {
    StoreFolder::Forget();
    EXPECT_EQ(CareerStore::Load().HighestStage(), 1);
    CareerStore::Save(SomeCareer());
    EXPECT_TRUE(Warned("[Ombrel] The career could not be read: "));
    EXPECT_TRUE(Warned("[Ombrel] The career could not be saved: "));
}

TEST_F(CareerStoreTest, VolatileModeTouchesNoFile) {
    CareerStore::Volatile = true;
    EXPECT_EQ(CareerStore::Load().HighestStage(), 1);
    CareerStore::Save(SomeCareer());
    // The stage of 3 can only come from memory, since the snapshot below finds no file.
    EXPECT_EQ(CareerStore::Load().HighestStage(), 3);
    EXPECT_TRUE(Snapshot().empty());
    CareerStore::ForgetVolatile();
    EXPECT_EQ(CareerStore::Load().HighestStage(), 1);
}

}  // namespace
}  // namespace Ombrel::Game
