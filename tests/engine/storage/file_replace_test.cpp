#include "engine/storage/file_replace.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "engine/storage/data_folder.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using Testing::TempFolder;

void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "partial";
}

TEST(FileReplace, TemporaryNamesAreRecognised) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {".runs.txt.tmp.Ab3xYz", true},
        {".1234.txt.tmp.000000", true},
        {"runs.txt.tmp.Ab3xYz", false},
        {".runs.txt.tmp.Ab3xY", false},
        {".runs.txt.tmp.Ab3-Yz", false},
        {".runs.txt", false},
        {"1234.txt", false},
        {"..tmp.Ab3xYz", false},
        {".x.tmp.Ab3xYz.txt", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(FileReplace::IsTemporaryName(name), temporary) << name;
}

TEST(FileReplace, OpeningAFolderSweepsTemporariesNoLiveWriteHolds) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "echoes");
    for (const char* name : {".runs.txt.tmp.aaaaaa", ".career.txt.tmp.bbbbbb", "echoes/.17.txt.tmp.cccccc"})
        Touch(temp.Path() / name);
    // A write still in progress holds its temporary locked.
    Touch(temp.Path() / ".prefs.txt.tmp.dddddd");
    const int held = ::open((temp.Path() / ".prefs.txt.tmp.dddddd").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Not ours: the wrong shape, or a link.
    Touch(temp.Path() / "notes.tmp");
    std::filesystem::create_symlink("notes.tmp", temp.Path() / ".link.tmp.eeeeee");

    DataFolder folder(temp.Path());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
        left.push_back(entry.path().lexically_relative(temp.Path()).string());
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("echoes", ".prefs.txt.tmp.dddddd", "notes.tmp",
                                                      ".link.tmp.eeeeee"));
    ::close(held);
    DataFolder again(temp.Path());
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / ".prefs.txt.tmp.dddddd"))
        << "swept once its writer is gone";
}

TEST(FileReplace, AFolderReplacesALinkInsideItInsteadOfWritingThrough) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "data");
    Touch(temp.Path() / "outside.txt");
    std::filesystem::create_symlink("../outside.txt", temp.Path() / "data" / "career.txt");
    DataFolder folder(temp.Path() / "data");
    folder.WriteTextAtomic("career.txt", "new");
    EXPECT_FALSE(std::filesystem::is_symlink(temp.Path() / "data" / "career.txt"));
    EXPECT_EQ(folder.ReadText("career.txt"), "new");
    std::ifstream outside(temp.Path() / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "partial")
        << "the write left the folder";
}

TEST(FileReplace, AFollowedLinkChainEndsAtItsFileAndALoopIsRefused) {
    TempFolder temp;
    std::filesystem::create_symlink("b", temp.Path() / "a");
    std::filesystem::create_symlink(temp.Path() / "c", temp.Path() / "b");
    EXPECT_EQ(FileReplace::Resolve(temp.Path() / "a"), temp.Path() / "c");
    FileReplace::Write(temp.Path() / "a", "through");
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() / "a"));
    std::ifstream c(temp.Path() / "c");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(c), {}), "through");

    std::filesystem::create_symlink("loop2", temp.Path() / "loop1");
    std::filesystem::create_symlink("loop1", temp.Path() / "loop2");
    EXPECT_THROW(FileReplace::Write(temp.Path() / "loop1", "x"), StorageError);
}

}  // namespace
}  // namespace Ombrel::Engine
