#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/command_log.h"
#include "core/progression/run_ledger.h"

namespace Ombrel::Game {

// Keeps the run ledger as "runs.txt" and, for every run it keeps, the run's echo as
// "echoes/<id>.txt" in the app's private data folder. Every file is replaced whole through a
// temporary file, so a failed write leaves the old one as it was.
class RunLedgerStore {
  public:
    static constexpr const char* FileName = "runs.txt";
    static constexpr const char* EchoFolder = "echoes";
    // Keeps the ledger in memory instead of on disk; off unless a caller sets it.
    static inline bool Volatile = false;

    // What recording a run came to: its rank in the ledger on disk (1-based, 0 when it is not there),
    // and whether the store did all it had to (false when a write failed and the run was not kept).
    struct Outcome {
        std::int32_t Rank = 0;
        bool Saved = false;
    };

    static std::filesystem::path Path();
    static std::filesystem::path EchoPath(std::int64_t runId);
    // Never fails: a missing file gives an empty ledger; an unreadable one is logged, kept aside
    // and also gives an empty ledger. Echo files that no run of the ledger names (left by a kill
    // before a dropped run's echo was deleted) are deleted, but only when the ledger was read whole
    // and no copy of it is kept aside: while lines are lost, every echo stays.
    static Core::RunLedger Load();
    // Adds the run to the stored ledger. The run gets an id above every id already in the ledger,
    // so a clock set back never takes another run's echo. When kept, the echo (the run's command
    // log, if given) is written first, then "runs.txt"; only then are the echoes of runs pushed out
    // deleted. A failed write is logged and leaves every file as it was: rank 0, not saved.
    static Outcome Record(const Core::RunRecord& run, const Core::CommandLog* echo);
    static void ForgetVolatile() { _volatile.reset(); }

  private:
    static std::string EchoName(std::int64_t runId);
    // Deletes the echoes no run names, unless the ledger on disk was not read whole.
    static void DeleteOrphanEchoes(const Core::RunLedger& ledger, bool ledgerWhole);
    static Outcome Record(const Core::RunRecord& run, const std::optional<std::string>& echoText);

    static inline std::optional<Core::RunLedger> _volatile;
};

}  // namespace Ombrel::Game
