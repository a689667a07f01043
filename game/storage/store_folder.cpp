#include "game/storage/store_folder.h"

#include "engine/log/log.h"

namespace Ombrel::Game {

namespace {

std::optional<std::filesystem::path>& CurrentRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

}  // namespace

void StoreFolder::Use(std::filesystem::path root) {
    CurrentRoot() = std::move(root);
}

void StoreFolder::Forget() {
    CurrentRoot().reset();
}

std::optional<std::filesystem::path> StoreFolder::Root() {
    return CurrentRoot();
}

std::filesystem::path StoreFolder::PathOf(const std::string& relative) {
    return CurrentRoot() ? *CurrentRoot() / relative : std::filesystem::path(relative);
}

Engine::DataFolder StoreFolder::Open() {
    if (!CurrentRoot()) throw Engine::StorageError("no data folder is set");
    return Engine::DataFolder(*CurrentRoot());
}

namespace {

// "<name>.<kind>", or a numbered name when that is taken.
std::string FreeAsideName(const Engine::DataFolder& folder, const std::string& name,
                          const std::string& kind) {
    std::string aside = name + "." + kind;
    for (int n = 2; folder.Exists(aside); ++n) {
        if (n > 99) throw Engine::StorageError("no free name to keep the " + kind + " " + name + " aside");
        aside = name + "." + kind + "." + std::to_string(n);
    }
    return aside;
}

}  // namespace

void StoreFolder::KeepAside(Engine::DataFolder& folder, const std::string& name) {
    const std::string aside = FreeAsideName(folder, name, "unreadable");
    folder.Rename(name, aside);
    Engine::Log::Warning("[Ombrel] The unreadable " + name + " was kept as " + aside);
}

void StoreFolder::EnsureReplaceable(Engine::DataFolder& folder, const std::string& name,
                                    const DamageCount& damaged) {
    std::optional<std::string> text;
    try {
        text = folder.ReadText(name);
    } catch (const Engine::StorageError&) {
        KeepAside(folder, name);
        return;
    }
    if (!text || damaged(*text) == 0) return;
    // A copy, not a move: should the save fail, the damaged file is still where it was.
    const std::string aside = FreeAsideName(folder, name, "damaged");
    folder.WriteTextAtomic(aside, *text);
    Engine::Log::Warning("[Ombrel] A copy of the damaged " + name + " was kept as " + aside);
}

std::optional<std::string> StoreFolder::Read(const std::string& name, const std::string& warning,
                                             const DamageCount& damaged) {
    std::optional<Engine::DataFolder> folder;
    try {
        folder.emplace(Open());
        std::optional<std::string> text = folder->ReadText(name);
        if (text) {
            const std::int32_t skipped = damaged(*text);
            if (skipped > 0) {
                Engine::Log::Warning(
                    "[Ombrel] " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") + " of " +
                    name + " could not be read and " + (skipped == 1 ? "was" : "were") + " skipped");
            }
        }
        return text;
    } catch (const Engine::StorageError& error) {
        Engine::Log::Warning(warning + error.what());
    }
    if (folder) {
        try {
            KeepAside(*folder, name);
        } catch (const Engine::StorageError& error) {
            Engine::Log::Warning("[Ombrel] The unreadable " + name +
                                 " could not be kept aside: " + error.what());
        }
    }
    return std::nullopt;
}

void StoreFolder::Write(const std::string& name, const std::string& text, const std::string& warning,
                        const DamageCount& damaged) {
    try {
        Engine::DataFolder folder = Open();
        EnsureReplaceable(folder, name, damaged);
        folder.WriteTextAtomic(name, text);
    } catch (const Engine::StorageError& error) {
        Engine::Log::Warning(warning + error.what());
    }
}

}  // namespace Ombrel::Game
