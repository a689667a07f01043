/*
 * Checks that one folder has one FolderLock holder at a time, whether the rival sits in the same
 * process or in another one. A test takes the lock on a fresh temporary folder, tries a second
 * Take on the same path and expects FolderInUse. Where release is tested, the holder then goes out
 * of scope, is moved over or is killed, and a further Take must succeed.
 */
#include "engine/storage/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Engine {
namespace {

using Testing::TempFolder;

TEST(FolderLock, OneHolderAtATimeUntilItGoes) {
    TempFolder temp;
    // Neither "made" nor "here" exists yet, so Take has to create the whole path itself.
    const std::filesystem::path folder = temp.Path() / "made" / "here";
    {
        const FolderLock first = FolderLock::Take(folder);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / FolderLock::FileName));
        EXPECT_THROW(FolderLock::Take(folder), FolderInUse);
        FolderLock moved = FolderLock::Take(temp.Path());
        moved = FolderLock::Take(temp.Path() / "other");
        EXPECT_NO_THROW(FolderLock::Take(temp.Path())) << "a lock moved over is let go";
    }
    EXPECT_NO_THROW(FolderLock::Take(folder)) << "let go with its holder";
}

TEST(FolderLock, AProcessThatDiesWithoutCleaningUpLetsGo) {
    TempFolder temp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child sits in pause until it is killed, so the destructor of held does not run and
        // only the end of the process can let go.
        const FolderLock held = FolderLock::Take(temp.Path());
        (void)!::write(ready[1], "x", 1);
        ::pause();
        std::_Exit(0);
    }
    char byte = 0;
    // Blocks until the child has written its byte, which comes after its Take; without the wait
    // the parent could get the lock first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_THROW(FolderLock::Take(temp.Path()), FolderInUse) << "held by the other process";
    ::kill(child, SIGKILL);
    // kill only sends the signal; waitpid returns once the child is dead, so the last Take cannot
    // race with its end.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_NO_THROW(FolderLock::Take(temp.Path()));
}

TEST(FolderLock, WhatIsNoPlainFileAtItsNameIsNeverWaitedOnAndStillKeepsASecondCopyOut) {
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> cases = {
        {"a pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link", [](const std::filesystem::path& at) { std::filesystem::create_symlink("elsewhere", at); }},
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
        {"a file no one may write",
         [](const std::filesystem::path& at) {
             std::ofstream{at};
             std::filesystem::permissions(at, std::filesystem::perms::owner_read);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        TempFolder temp;
        make(temp.Path() / FolderLock::FileName);
        const FolderLock first = FolderLock::Take(temp.Path());
        EXPECT_THROW(FolderLock::Take(temp.Path()), FolderInUse);
        // The link is relative and dangling, so opening through it to create a file would make
        // "elsewhere" in this folder.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "elsewhere")) << "a link is not followed";
    }
}

}  // namespace
}  // namespace Ombrel::Engine
