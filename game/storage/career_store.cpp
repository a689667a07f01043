#include "game/storage/career_store.h"

#include "game/storage/store_folder.h"

namespace Ombrel::Game {

namespace {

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
        if (!_volatile) _volatile.emplace();
        return *_volatile;
    }
    const std::optional<std::string> text =
        StoreFolder::Read(FileName, "[Ombrel] The career could not be read: ", DamagedLines);
    return text ? Core::Career::Parse(*text) : Core::Career();
}

void CareerStore::Save(const Core::Career& career) {
    if (Volatile) {
        _volatile = career;
        return;
    }
    StoreFolder::Write(FileName, career.Serialize(),
                       "[Ombrel] The career could not be saved: ", DamagedLines);
}

}  // namespace Ombrel::Game
