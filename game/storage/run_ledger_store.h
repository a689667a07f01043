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

    static std::filesystem::path Path();
    static std::filesystem::path EchoPath(std::int64_t runId);
    // Never fails: a missing file gives an empty ledger; an unreadable one is logged, kept aside
    // and also gives an empty ledger. Echo files that no run of the ledger names (left by a kill
    // before a dropped run's echo was deleted, or by lines lost from a damaged file) are deleted.
    static Core::RunLedger Load();
    // Adds the run to the stored ledger and returns its rank (1-based, 0 when it did not make the
    // ledger). The run gets an id above every id already in the ledger, so a clock set back never
    // takes another run's echo. When kept, the echo (the run's command log, if given) is written
    // first, then "runs.txt"; only then are the echoes of runs pushed out deleted. A failure is
    // logged; the rank is the one the ledger gives in memory either way.
    static std::int32_t Record(const Core::RunRecord& run, const Core::CommandLog* echo);
    static void ForgetVolatile() { _volatile.reset(); }

  private:
    static std::string EchoName(std::int64_t runId);
    // Deletes the echoes no run names, unless the ledger on disk could not be read.
    static void DeleteOrphanEchoes(const Core::RunLedger& ledger, bool ledgerRead);
    static std::int32_t Record(const Core::RunRecord& run, const std::optional<std::string>& echoText);

    static inline std::optional<Core::RunLedger> _volatile;
};

}  // namespace Ombrel::Game
