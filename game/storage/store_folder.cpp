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

void StoreFolder::KeepAside(Engine::DataFolder& folder, const std::string& name) {
    std::string aside = name + ".unreadable";
    for (int n = 2; folder.Exists(aside); ++n) {
        if (n > 99) throw Engine::StorageError("no free name to keep the unreadable " + name + " aside");
        aside = name + ".unreadable." + std::to_string(n);
    }
    folder.Rename(name, aside);
    Engine::Log::Warning("[Ombrel] The unreadable " + name + " was kept as " + aside);
}

void StoreFolder::EnsureReplaceable(Engine::DataFolder& folder, const std::string& name) {
    try {
        folder.ReadText(name);
    } catch (const Engine::StorageError&) {
        KeepAside(folder, name);
    }
}

std::optional<std::string> StoreFolder::Read(const std::string& name, const std::string& warning) {
    std::optional<Engine::DataFolder> folder;
    try {
        folder.emplace(Open());
        return folder->ReadText(name);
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

void StoreFolder::Write(const std::string& name, const std::string& text, const std::string& warning) {
    try {
        Engine::DataFolder folder = Open();
        EnsureReplaceable(folder, name);
        folder.WriteTextAtomic(name, text);
    } catch (const Engine::StorageError& error) {
        Engine::Log::Warning(warning + error.what());
    }
}

}  // namespace Ombrel::Game
