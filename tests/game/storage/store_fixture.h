/*
 * Gives each store test a private data folder and a captured log, and can make file writes run
 * into a size limit. SetUp redirects process-wide state (the store folder and SDL's log output)
 * and TearDown puts it back, so a derived fixture that overrides either must call the base version
 * too.
 */
#pragma once

#include <SDL_log.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/storage/career_store.h"
#include "game/storage/run_ledger_store.h"
#include "game/storage/store_folder.h"

namespace Ombrel::Game {

// A fresh data folder per test, with the stores pointed at it and the engine log's warnings captured.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so Root can be taken from the pattern only after this
        // call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        StoreFolder::Use(Root);
        SDL_LogGetOutputFunction(&_oldOutput, &_oldUserData);
        SDL_LogSetOutputFunction(&StoreTest::Capture, this);
    }

    void TearDown() override {
        // The log must stop pointing at this fixture before the fixture is destroyed.
        SDL_LogSetOutputFunction(_oldOutput, _oldUserData);
        StoreFolder::Forget();
        CareerStore::Volatile = false;
        CareerStore::ForgetVolatile();
        RunLedgerStore::Volatile = false;
        RunLedgerStore::ForgetVolatile();
        // A test may have made the root read-only; without the owner's rights its entries could
        // not be deleted.
        std::filesystem::permissions(Root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(Root);
    }

    void WriteFile(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((Root / relative).parent_path());
        std::ofstream(Root / relative, std::ios::binary) << text;
    }

    // A missing file reads as an empty string, the same as an empty file.
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(Root / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every file under the root with its bytes, to show that a failed save changed nothing.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Root)) {
            const std::string relative = std::filesystem::relative(entry.path(), Root).string();
            // Folders get an entry too, so a stray empty one shows up in a comparison.
            files[relative] = entry.is_regular_file() ? ReadFile(relative) : "<folder>";
        }
        return files;
    }

    // Matches only at the start of a line: "disk" finds "disk full" but not "the disk".
    bool Warned(const std::string& start) const {
        for (const std::string& line : Warnings)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    std::filesystem::path Root;
    std::vector<std::string> Warnings;

  private:
    static void Capture(void* self, int, SDL_LogPriority priority, const char* message) {
        if (priority == SDL_LOG_PRIORITY_WARN) static_cast<StoreTest*>(self)->Warnings.emplace_back(message);
    }

    SDL_LogOutputFunction _oldOutput = nullptr;
    void* _oldUserData = nullptr;
};

// Files may grow to no more than the given size while it lives: a disk that fills up mid-write.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        // By default SIGXFSZ ends the process; ignored, a write past the limit fails with an error
        // the store can handle.
        _oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = _old;
        // Only the soft limit drops; the untouched hard limit lets the destructor raise it again.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        ::signal(SIGXFSZ, _oldSignal);
    }

  private:
    rlimit _old{};
    sighandler_t _oldSignal;
};

}  // namespace Ombrel::Game
