#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Core {

// One finished run as the rankings show it.
struct RunRecord {
    // The run's id and its echo file's name: the UTC clock in 100-ns ticks since 0001-01-01.
    std::int64_t Id = 0;
    // When the run was recorded, UTC, in whole seconds (the ledger text keeps no finer time).
    std::chrono::sys_seconds When{};
    std::int32_t StartStage = 1;
    std::int32_t Stage = 1;
    // The run's length in board milliseconds.
    std::int32_t Ms = 0;
    bool Scored = false;
    std::int32_t Score = 0;
    std::int32_t Waves = 0;
    std::int32_t Escalation = 0;
    std::uint64_t Seed = 0;
    // The build id text; empty when no node was held.
    std::string BuildId;

    // Negative when a ranks before b: scored runs first, then the higher score (both scored),
    // the higher stage, the longer run, the later recording.
    static int Compare(const RunRecord& a, const RunRecord& b);

    bool operator==(const RunRecord&) const = default;
};

// Records are shared and compared by identity: the rank asked for is that of one very record,
// not of an equal one.
using RunHandle = std::shared_ptr<const RunRecord>;

// The best runs, best first, kept as "runs.txt".
class RunLedger {
  public:
    // The format version written into "runs.txt".
    static constexpr std::int32_t Version = 1;
    // The most runs kept.
    std::int32_t Keep = 50;

    // The runs kept, best first, and how many.
    const std::vector<RunHandle>& Runs() const { return _runs; }
    std::int32_t Count() const { return static_cast<std::int32_t>(_runs.size()); }
    // The first run, or none when the ledger is empty.
    RunHandle Best() const { return _runs.empty() ? nullptr : _runs.front(); }

    // Places the run in ledger order and returns the runs pushed out beyond Keep, worst last;
    // the run itself is among them when it ranks below Keep others. A missing run changes nothing.
    std::vector<RunHandle> Add(RunHandle run);
    // The 1-based place of that very record, 0 when it is not in the ledger.
    std::int32_t RankOf(const RunHandle& run) const;

    // The "runs.txt" text.
    std::string Serialize() const;
    // Reads leniently: a malformed line is skipped. The result is sorted but not cut to Keep.
    // When skipped is given it receives the number of lines that could not be read (the header
    // line is read, whatever version it names).
    static RunLedger Parse(std::string_view text, std::int32_t* skipped = nullptr);

    // A run time as shown: "m:ss" below an hour, "h:mm:ss" from an hour on; negative times show 0:00.
    static std::string TimeText(std::int64_t ms);

  private:
    void Sort();

    std::vector<RunHandle> _runs;
};

}  // namespace Ombrel::Core
