/*
 * Moves the career between its text form and the store folder, or keeps it in memory while
 * Volatile is set, when the file is neither read nor written.
 */
#include "game/storage/career_store.h"

#include "game/storage/store_folder.h"

namespace Ombrel::Game {

namespace {

// Parses only to count the skipped lines; the career it builds is dropped.
std::int32_t DamagedLines(std::string_view text) {
    std::int32_t skipped = 0;
    Core::Career::Parse(text, Core::Progression{}, &skipped);
    return skipped;
}

}  // namespace

std::filesystem::path CareerStore::Path() {
    return StoreFolder::PathOf(FileName);
}

Core::Career CareerStore::Load() {
    if (Volatile) {
        // The first volatile Load starts from a new career, not from the one on disk.
        if (!_volatile) _volatile.emplace();
        return *_volatile;
    }
    const StoreFolder::Reading read =
        StoreFolder::Read(FileName, "[Ombrel] The career could not be read: ", DamagedLines);
    return read.Text ? Core::Career::Parse(*read.Text) : Core::Career();
}

bool CareerStore::Save(const Core::Career& career) {
    if (Volatile) {
        _volatile = career;
        return true;
    }
    return StoreFolder::Write(FileName, career.Serialize(),
                              "[Ombrel] The career could not be saved: ", DamagedLines);
}

}  // namespace Ombrel::Game
