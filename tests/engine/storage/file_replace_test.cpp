/*
 * Checks the layer that replaces files by way of temporaries: how their names are recognised, how
 * leftovers are swept, and how links are treated. A temporary's name carries the name of its
 * target, which lets the sweep ask its caller whether that target is one of its own. A lock on a
 * temporary marks a write still in progress. FileReplace::Write follows links to the file at their
 * end, whereas DataFolder replaces the link itself.
 */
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

// The fixed content lets a later check tell whether the file was written to.
void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "partial";
}

// The shape is a dot, the target's name, ".tmp." and exactly six letters or digits at the very
// end. The refused names each break one part: no leading dot, five characters, a dash, no target,
// or something after the six.
TEST(FileReplace, TemporaryNamesTellTheFileTheyWereWrittenFor) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {".runs.txt.tmp.Ab3xYz", "runs.txt"},
        {".1234.txt.tmp.000000", "1234.txt"},
        {"runs.txt.tmp.Ab3xYz", std::nullopt},
        {".runs.txt.tmp.Ab3xY", std::nullopt},
        {".runs.txt.tmp.Ab3-Yz", std::nullopt},
        {".runs.txt", std::nullopt},
        {"1234.txt", std::nullopt},
        {"..tmp.Ab3xYz", std::nullopt},
        {".x.tmp.Ab3xYz.txt", std::nullopt},
    };
    for (const auto& [name, target] : cases) {
        const std::optional<std::string_view> got = FileReplace::TemporaryTarget(name);
        EXPECT_EQ(got ? std::optional<std::string>(*got) : std::nullopt, target) << name;
    }
}

TEST(FileReplace, ASweepTakesOnlyOurOwnDeadTemporariesInThatFolder) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "echoes");
    for (const char* name : {".runs.txt.tmp.aaaaaa", ".career.txt.tmp.bbbbbb"}) Touch(temp.Path() / name);
    // A write still in progress holds its temporary locked.
    Touch(temp.Path() / ".prefs.txt.tmp.dddddd");
    // flock belongs to this one opening of the file, so the sweep's own attempt to lock it
    // conflicts even within the same process.
    const int held = ::open((temp.Path() / ".prefs.txt.tmp.dddddd").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Not ours: the wrong shape, a link, a file we never write, or one in a folder inside.
    Touch(temp.Path() / "notes.tmp");
    // Its name has the right shape and a target of ours, so only its being a link spares it.
    std::filesystem::create_symlink("notes.tmp", temp.Path() / ".runs.txt.tmp.eeeeee");
    Touch(temp.Path() / ".x.tmp.ABC123");
    Touch(temp.Path() / "echoes" / ".runs.txt.tmp.cccccc");
    // Includes prefs.txt, so it is the lock and not the name that saves that temporary in the
    // first sweep.
    const auto ours = [](std::string_view target) {
        return target == "runs.txt" || target == "career.txt" || target == "prefs.txt";
    };

    FileReplace::SweepTemporaries(temp.Path(), ours);
    std::vector<std::string> left;
    // Recursive, to show that the temporary inside echoes was left alone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
        left.push_back(entry.path().lexically_relative(temp.Path()).string());
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("echoes", "echoes/.runs.txt.tmp.cccccc",
                                                      ".prefs.txt.tmp.dddddd", "notes.tmp",
                                                      ".runs.txt.tmp.eeeeee", ".x.tmp.ABC123"));
    ::close(held);
    FileReplace::SweepTemporaries(temp.Path(), ours);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / ".prefs.txt.tmp.dddddd"))
        << "swept once its writer is gone";
}

TEST(FileReplace, AFolderReplacesALinkInsideItInsteadOfWritingThrough) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "data");
    Touch(temp.Path() / "outside.txt");
    // The relative target is resolved from data, so the link points at outside.txt one level above
    // the root.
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
    // The chain mixes a relative link and an absolute one, and c does not exist yet: Resolve gives
    // the path where the file would be made.
    EXPECT_EQ(FileReplace::Resolve(temp.Path() / "a"), temp.Path() / "c");
    FileReplace::Write(temp.Path() / "a", "through");
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() / "a"));
    std::ifstream c(temp.Path() / "c");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(c), {}), "through");

    std::filesystem::create_symlink("loop2", temp.Path() / "loop1");
    std::filesystem::create_symlink("loop1", temp.Path() / "loop2");
    // A loop has no file at its end, so Write must throw instead of following it for ever.
    EXPECT_THROW(FileReplace::Write(temp.Path() / "loop1", "x"), StorageError);
}

}  // namespace
}  // namespace Ombrel::Engine
