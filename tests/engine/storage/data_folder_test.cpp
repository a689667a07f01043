#include "engine/storage/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>

#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using Testing::TempFolder;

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
    folder.WriteTextAtomic("career.txt", "second\n");
    EXPECT_EQ(folder.ReadText("career.txt"), "second\n");
    EXPECT_TRUE(folder.Exists("career.txt"));
    EXPECT_THAT(Entries(temp.Path()), ::testing::ElementsAre("career.txt")) << "no temporary file is left";

    folder.WriteTextAtomic("empty.txt", "");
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
    EXPECT_THROW(folder.Rename("missing.txt", "other.txt"), StorageError);
}

TEST(DataFolder, ReadingAFolderIsAnError) {
    TempFolder temp;
    DataFolder folder(temp.Path());
    folder.CreateFolder("box");
    EXPECT_THROW(folder.ReadText("box"), StorageError);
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
    DataFolder folder(temp.Path() / "inside");
    const std::vector<std::function<void(std::string_view)>> operations = {
        [&](std::string_view p) { folder.ReadText(p); },
        [&](std::string_view p) { folder.WriteTextAtomic(p, "x"); },
        [&](std::string_view p) { folder.Exists(p); },
        [&](std::string_view p) { folder.Delete(p); },
        [&](std::string_view p) { folder.CreateFolder(p); },
        [&](std::string_view p) { folder.Rename(p, "fine.txt"); },
        [&](std::string_view p) { folder.Rename("fine.txt", p); },
    };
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
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    const auto path = DataFolder::AppFolder("OmbrelTest", "Folder");
    if (previous) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(std::filesystem::weakly_canonical(path),
              std::filesystem::weakly_canonical(temp.Path() / "OmbrelTest" / "Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace Ombrel::Engine
