#include "game/storage/store_folder.h"

#include <set>
#include <span>

#include "engine/log/log.h"

namespace Ombrel::Game {

namespace {

std::optional<std::filesystem::path>& CurrentRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

// The failures told since a store last managed a write: one that repeats, as every save does on a
// full disk or in a folder that is no folder, is told once.
std::set<std::string>& Told() {
    static std::set<std::string> told;
    return told;
}

void WarnOnce(const std::string& message) {
    if (Told().insert(message).second) Engine::Log::Warning(message);
}

}  // namespace

void StoreFolder::Use(std::filesystem::path root) {
    CurrentRoot() = std::move(root);
    Told().clear();
}

void StoreFolder::Forget() {
    CurrentRoot().reset();
    Told().clear();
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

constexpr std::string_view Kinds[] = {"damaged", "unreadable"};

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

// Whether other is "<name>.<kind>" or "<name>.<kind>.<n>" for one of the kinds given.
bool IsAsideOf(std::string_view other, std::string_view name, std::span<const std::string_view> kinds) {
    if (!other.starts_with(name) || other.size() <= name.size() || other[name.size()] != '.') return false;
    const std::string_view rest = other.substr(name.size() + 1);
    for (const std::string_view kind : kinds) {
        if (!rest.starts_with(kind)) continue;
        const std::string_view number = rest.substr(kind.size());
        if (number.empty()) return true;
        if (number.size() > 1 && number[0] == '.' &&
            number.find_first_not_of("0123456789", 1) == std::string_view::npos)
            return true;
    }
    return false;
}

// No file the game writes is empty: one that is has lost what it held.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

bool StoreFolder::HasAsideCopy(const Engine::DataFolder& folder, const std::string& name) {
    for (const std::string& other : folder.FileNames(".", Engine::DataFolder::Listing::Everything)) {
        if (IsAsideOf(other, name, Kinds)) return true;
    }
    return false;
}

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
    if (!text || (!IsBlank(*text) && damaged(*text) == 0)) return;
    // A copy, not a move: should the save fail, the damaged file is still where it was.
    const std::string aside = FreeAsideName(folder, name, "damaged");
    folder.WriteTextAtomic(aside, *text);
    Engine::Log::Warning("[Ombrel] A copy of the damaged " + name + " was kept as " + aside);
}

StoreFolder::Reading StoreFolder::Read(const std::string& name, const std::string& warning,
                                       const DamageCount& damaged) {
    std::optional<Engine::DataFolder> folder;
    try {
        folder.emplace(Open());
        // What a save cut short by a kill left behind goes before the file is read; only the store's
        // own names, as the folder may hold what is not the game's.
        const std::string_view damagedKind[] = {"damaged"};
        folder->SweepTemporaries(".", [&name, &damagedKind](std::string_view target) {
            return target == name || IsAsideOf(target, name, damagedKind);
        });
        std::optional<std::string> text = folder->ReadText(name);
        if (!text) return {std::nullopt, true};
        const std::int32_t skipped = damaged(*text);
        if (skipped > 0) {
            Engine::Log::Warning("[Ombrel] " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
                                 " of " + name + " could not be read and " + (skipped == 1 ? "was" : "were") +
                                 " skipped");
        } else if (IsBlank(*text)) {
            Engine::Log::Warning("[Ombrel] " + name + " is empty");
        }
        const bool whole = skipped == 0 && !IsBlank(*text);
        return {std::move(text), whole};
    } catch (const Engine::StorageError& error) {
        WarnOnce(warning + error.what());
    }
    if (folder) {
        try {
            // A folder that cannot even be looked into has nothing to move aside, and has said so.
            bool there = false;
            try {
                there = folder->Exists(name);
            } catch (const Engine::StorageError&) {
            }
            if (there) KeepAside(*folder, name);
        } catch (const Engine::StorageError& error) {
            WarnOnce("[Ombrel] The unreadable " + name + " could not be kept aside: " + error.what());
        }
    }
    return {std::nullopt, false};
}

bool StoreFolder::Write(const std::string& name, const std::string& text, const std::string& warning,
                        const DamageCount& damaged) {
    try {
        Engine::DataFolder folder = Open();
        EnsureReplaceable(folder, name, damaged);
        folder.WriteTextAtomic(name, text);
        Told().clear();
        return true;
    } catch (const Engine::StorageError& error) {
        WarnOnce(warning + error.what());
        return false;
    }
}

}  // namespace Ombrel::Game
