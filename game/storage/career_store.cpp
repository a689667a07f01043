#include "game/storage/career_store.h"

#include "game/storage/store_folder.h"

namespace Ombrel::Game {

std::filesystem::path CareerStore::Path() {
    return StoreFolder::PathOf(FileName);
}

Core::Career CareerStore::Load() {
    if (Volatile) {
        if (!_volatile) _volatile.emplace();
        return *_volatile;
    }
    const std::optional<std::string> text =
        StoreFolder::Read(FileName, "[Ombrel] The career could not be read: ");
    return text ? Core::Career::Parse(*text) : Core::Career();
}

void CareerStore::Save(const Core::Career& career) {
    if (Volatile) {
        _volatile = career;
        return;
    }
    StoreFolder::Write(FileName, career.Serialize(), "[Ombrel] The career could not be saved: ");
}

}  // namespace Ombrel::Game
