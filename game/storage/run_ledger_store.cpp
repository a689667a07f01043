#include "game/storage/run_ledger_store.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "core/progression/progression_text.h"
#include "engine/log/log.h"
#include "game/storage/store_folder.h"

namespace Ombrel::Game {

namespace {

// The run's own id when no run of the ledger has it or a later one, else the next id above them all.
std::int64_t FreshId(const Core::RunLedger& ledger, std::int64_t wanted) {
    std::set<std::int64_t> taken;
    for (const Core::RunHandle& run : ledger.Runs()) taken.insert(run->Id);
    if (taken.empty() || *taken.rbegin() < wanted) return wanted;
    if (*taken.rbegin() < std::numeric_limits<std::int64_t>::max()) return *taken.rbegin() + 1;
    // Only a hand-made file reaches the top of the range: take the lowest free id instead.
    std::int64_t id = 0;
    while (taken.contains(id)) ++id;
    return id;
}

std::int32_t DamagedLines(std::string_view text) {
    std::int32_t skipped = 0;
    Core::RunLedger::Parse(text, &skipped);
    return skipped;
}

// The run id a file in the echo folder is named after, or none for a name no echo is written under
// (only the id's own decimal form followed by ".txt").
std::optional<std::int64_t> EchoIdOf(std::string_view fileName) {
    constexpr std::string_view suffix = ".txt";
    if (!fileName.ends_with(suffix)) return std::nullopt;
    const std::string_view stem = fileName.substr(0, fileName.size() - suffix.size());
    const std::optional<std::int64_t> id = Core::ProgressionText::Integer<std::int64_t>(stem);
    if (!id || Core::ProgressionText::Decimal(*id) != stem) return std::nullopt;
    return id;
}

}  // namespace

std::filesystem::path RunLedgerStore::Path() {
    return StoreFolder::PathOf(FileName);
}

std::string RunLedgerStore::EchoName(std::int64_t runId) {
    return std::string(EchoFolder) + "/" + Core::ProgressionText::Decimal(runId) + ".txt";
}

std::filesystem::path RunLedgerStore::EchoPath(std::int64_t runId) {
    return StoreFolder::PathOf(EchoName(runId));
}

Core::RunLedger RunLedgerStore::Load() {
    if (Volatile) {
        if (!_volatile) _volatile.emplace();
        return *_volatile;
    }
    const StoreFolder::Reading read =
        StoreFolder::Read(FileName, "[Ombrel] The runs could not be read: ", DamagedLines);
    Core::RunLedger ledger = read.Text ? Core::RunLedger::Parse(*read.Text) : Core::RunLedger();
    DeleteOrphanEchoes(ledger, read.Whole);
    return ledger;
}

void RunLedgerStore::DeleteOrphanEchoes(const Core::RunLedger& ledger, bool ledgerWhole) {
    // Without a folder the read has said so already.
    if (!StoreFolder::Root()) return;
    try {
        Engine::DataFolder folder = StoreFolder::Open();
        folder.SweepTemporaries(EchoFolder,
                                [](std::string_view target) { return EchoIdOf(target).has_value(); });
        // Only a ledger read whole tells which echoes are orphans; one that lost lines (whose runs a
        // copy kept aside may still restore with their echoes) or could not be read says nothing.
        // The read has warned of it.
        if (!ledgerWhole || StoreFolder::HasAsideCopy(folder, FileName)) return;
        std::set<std::int64_t> named;
        for (const Core::RunHandle& run : ledger.Runs()) named.insert(run->Id);
        for (const std::string& name : folder.FileNames(EchoFolder)) {
            const std::optional<std::int64_t> id = EchoIdOf(name);
            if (id && !named.contains(*id)) folder.Delete(EchoName(*id));
        }
    } catch (const Engine::StorageError& error) {
        Engine::Log::Warning(std::string("[Ombrel] An old echo could not be deleted: ") + error.what());
    }
}

RunLedgerStore::Outcome RunLedgerStore::Record(const Core::RunRecord& run, const Core::CommandLog* echo) {
    return Record(run, echo ? std::optional<std::string>(echo->Serialize()) : std::nullopt);
}

RunLedgerStore::Outcome RunLedgerStore::Record(const Core::RunRecord& run,
                                               const std::optional<std::string>& echoText) {
    Core::RunLedger ledger = Load();
    Core::RunRecord fresh = run;
    fresh.Id = FreshId(ledger, run.Id);
    const auto added = std::make_shared<const Core::RunRecord>(std::move(fresh));
    const std::vector<Core::RunHandle> pushedOut = ledger.Add(added);
    if (Volatile) {
        _volatile = ledger;
        return {ledger.RankOf(added), true};
    }

    const bool kept = std::find(pushedOut.begin(), pushedOut.end(), added) == pushedOut.end();
    std::optional<Engine::DataFolder> folder;
    bool echoWritten = false;
    try {
        folder.emplace(StoreFolder::Open());
        if (kept && echoText) {
            // Anything else by that name is kept aside like an unreadable store file, not left to
            // block every later record.
            if (!folder->IsFolder(EchoFolder)) {
                if (folder->Exists(EchoFolder)) StoreFolder::KeepAside(*folder, EchoFolder);
                folder->CreateFolder(EchoFolder);
            }
            folder->WriteTextAtomic(EchoName(added->Id), *echoText);
            echoWritten = true;
        }
        StoreFolder::EnsureReplaceable(*folder, FileName, DamagedLines);
        folder->WriteTextAtomic(FileName, ledger.Serialize());
    } catch (const Engine::StorageError& error) {
        Engine::Log::Warning(std::string("[Ombrel] The run could not be kept: ") + error.what());
        // The ledger on disk does not name the new echo: take it away again rather than leave it behind.
        if (echoWritten) {
            try {
                folder->Delete(EchoName(added->Id));
            } catch (const Engine::StorageError&) {
            }
        }
        // Not in the ledger on disk, so no rank: the end of the run must not call it the best.
        return {0, false};
    }

    // Only now that "runs.txt" no longer names them may the pushed-out runs' echoes go. One
    // failed delete leaves a stray file, never a kept run without its echo.
    for (const Core::RunHandle& out : pushedOut) {
        const bool stillNamed =
            std::any_of(ledger.Runs().begin(), ledger.Runs().end(),
                        [&](const Core::RunHandle& keptRun) { return keptRun->Id == out->Id; });
        if (out == added || stillNamed) continue;
        try {
            if (folder->Exists(EchoName(out->Id))) folder->Delete(EchoName(out->Id));
        } catch (const Engine::StorageError& error) {
            Engine::Log::Warning(std::string("[Ombrel] An old echo could not be deleted: ") + error.what());
        }
    }
    return {ledger.RankOf(added), true};
}

}  // namespace Ombrel::Game
