/*
 * Checks DataFolder, which reads and writes text files by paths relative to one root folder.
 * Writes replace a file whole through a temporary, so the tests look at the folder's entries as
 * well as at the content, after both success and failure. A missing file reads as nullopt, while a
 * path that leaves the root, or an entry that is no plain file, raises StorageError. Every test
 * works in a TempFolder of its own, and some plant links, pipes or folders there behind
 * DataFolder's back.
 */
#include "engine/storage/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "engine/storage/file_read.h"

#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using Testing::TempFolder;

// Sorted because a directory iterator gives no fixed order. Names that start with a dot are listed
// too, so a leftover temporary would show.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolder, WritesReadsAndReplacesWholeFiles) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    EXPECT_EQ(folder.ReadText("career.txt"), std::nullopt);
    EXPECT_FALSE(folder.Exists("career.txt"));

    folder.WriteTextAtomic("career.txt", "first\n");
    // The second write meets an existing file, which must be replaced and not added to.
    folder.WriteTextAtomic("career.txt", "second\n");
    EXPECT_EQ(folder.ReadText("career.txt"), "second\n");
    EXPECT_TRUE(folder.Exists("career.txt"));
    EXPECT_THAT(Entries(temp.Path()), ::testing::ElementsAre("career.txt")) << "no temporary file is left";

    folder.WriteTextAtomic("empty.txt", "");
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(folder.ReadText("empty.txt"), "");
}

TEST(DataFolder, FoldersFilesDeletionAndRenames) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    folder.WriteTextAtomic("deep/er/file.txt", "x");
    EXPECT_EQ(folder.ReadText("deep/er/file.txt"), "x") << "missing folders on the way are made";

    folder.CreateFolder("echoes");
    EXPECT_TRUE(folder.Exists("echoes"));
    folder.WriteTextAtomic("echoes/1.txt", "one");
    folder.Rename("echoes/1.txt", "echoes/2.txt");
    EXPECT_FALSE(folder.Exists("echoes/1.txt"));
    EXPECT_EQ(folder.ReadText("echoes/2.txt"), "one");
    folder.Delete("echoes/2.txt");
    EXPECT_FALSE(folder.Exists("echoes/2.txt"));
    EXPECT_NO_THROW(folder.Delete("echoes/2.txt")) << "deleting what is gone does nothing";
    // Unlike Delete, Rename treats a missing source as an error.
    EXPECT_THROW(folder.Rename("missing.txt", "other.txt"), StorageError);
}

TEST(DataFolder, ReadingAFolderIsAnError) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    folder.CreateFolder("box");
    EXPECT_THROW(folder.ReadText("box"), StorageError);
}

// Opening a pipe to read it normally blocks until somebody writes, and /dev/zero never ends, so a
// plain open and read would hang here. Each case plants one such entry as career.txt and gives the
// exact reason the error must state.
TEST(DataFolder, WhatIsNoPlainFileIsRefusedWithoutWaitingOrReadingWithoutEnd) {
    using Make = std::function<void(const std::filesystem::path&)>;
    const std::vector<std::tuple<const char*, Make, std::string>> cases = {
        {"a pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a link to an endless device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "it is not a regular file"},
        {"a link that leads nowhere",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("gone.txt", at); },
         "it is a link that leads nowhere"},
        {"a loop of links",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink(at.filename(), at); },
         "Too many levels of symbolic links"},
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         "it is a folder"},
        {"a file above the cap",
         [](const std::filesystem::path& at) {
             std::ofstream(at) << "x";
             // Stretches the file to 16777217 bytes, one more than the cap, without this test
             // having to write them.
             std::filesystem::resize_file(at, FileRead::MostBytes + 1);
         },
         "it holds more than 16777216 bytes"},
    };
    for (const auto& [what, make, why] : cases) {
        SCOPED_TRACE(what);
        TempFolder temp;
        make(temp.Path() / "career.txt");
        DataFolder folder(temp.Path());
        // True for the dangling link and the loop as well: Exists reports that the name is taken,
        // not that it can be read.
        EXPECT_TRUE(folder.Exists("career.txt"));
        try {
            folder.ReadText("career.txt");
            // Reached only if ReadText did not throw. The try block is there because the message
            // itself is compared, which EXPECT_THROW cannot do.
            ADD_FAILURE() << "read";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.what(), "Could not read " + (temp.Path() / "career.txt").string() + ": " + why);
        }
    }
}

TEST(DataFolder, ASaveNeverWidensWhoMayReadIt) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    const auto mode = [&](const char* name) {
        // Masked down to the permission bits. status follows links, but by the time it is called
        // the save has put a plain file in the link's place.
        return std::filesystem::status(temp.Path() / name).permissions() & std::filesystem::perms::mask;
    };
    // Device files such as /dev/zero are usually open to everybody, so a save that copied the mode
    // through the link would leave the career readable by all.
    std::filesystem::create_symlink("/dev/zero", temp.Path() / "career.txt");
    folder.WriteTextAtomic("career.txt", "new");
    EXPECT_EQ(mode("career.txt"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "a device's mode is not taken";
    folder.WriteTextAtomic("runs.txt", "old");
    // The file can still be replaced although it is now read-only: a rename needs write permission
    // on the folder, not on the file.
    std::filesystem::permissions(temp.Path() / "runs.txt", std::filesystem::perms::owner_read);
    folder.WriteTextAtomic("runs.txt", "new");
    EXPECT_EQ(mode("runs.txt"), std::filesystem::perms::owner_read) << "a file keeps its own";
}

TEST(DataFolder, FailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    // A non-empty folder where the file should go: the final rename cannot replace it.
    folder.WriteTextAtomic("runs.txt/keep.txt", "old");
    EXPECT_THROW(folder.WriteTextAtomic("runs.txt", "new"), StorageError);
    EXPECT_EQ(folder.ReadText("runs.txt/keep.txt"), "old");
    EXPECT_THAT(Entries(temp.Path()), ::testing::ElementsAre("runs.txt"));
}

TEST(DataFolder, PathsMayNotLeaveTheRoot) {
    TempFolder temp;
    // The root lies one level down, so "../outside.txt" would land in temp's own folder, where the
    // last check looks for it.
    DataFolder folder(temp.Path() / "inside");
    // Every operation that takes a path is listed, with Rename twice because both its source and
    // its target must be checked.
    const std::vector<std::function<void(std::string_view)>> operations = {
        [&](std::string_view p) { folder.ReadText(p); },
        [&](std::string_view p) { folder.WriteTextAtomic(p, "x"); },
        [&](std::string_view p) { folder.Exists(p); },
        [&](std::string_view p) { folder.Delete(p); },
        [&](std::string_view p) { folder.CreateFolder(p); },
        [&](std::string_view p) { folder.Rename(p, "fine.txt"); },
        [&](std::string_view p) { folder.Rename("fine.txt", p); },
    };
    // "a/../../outside.txt" starts inside the root but comes to "../outside.txt" once the dots are
    // resolved, so looking at the first part alone would not catch it.
    for (const char* path : {"../outside.txt", "a/../../outside.txt", "/tmp/outside.txt", "..", ""}) {
        for (std::size_t i = 0; i < operations.size(); ++i) {
            EXPECT_THROW(operations[i](path), StorageError) << "operation " << i << " on \"" << path << "\"";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "outside.txt"));
}

TEST(DataFolder, AppFolderFollowsXdgDataHome) {
    TempFolder temp;
    const char* previous = getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    const auto path = DataFolder::AppFolder("OmbrelTest", "Folder");
    // The environment belongs to the whole process, so it is put back before anything is checked.
    // A variable that was not set is removed again, not left empty.
    if (previous) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // Compared in canonical form, so a link on the way to the temporary folder or a trailing slash
    // makes no difference.
    EXPECT_EQ(std::filesystem::weakly_canonical(path),
              std::filesystem::weakly_canonical(temp.Path() / "OmbrelTest" / "Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace Ombrel::Engine
