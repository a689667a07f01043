#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression/challenge.h"
#include "core/progression/stat.h"

namespace Ombrel::Core {

// The career's own rules.
struct Progression {
    // The most earned skill points that count towards the budget.
    std::int32_t SkillPointCap = 50;
    // How many of the latest placements may be undone.
    std::int32_t UndoDepth = 3;
};

// One placement of a skill node and the points it took.
struct Assignment {
    std::string NodeId;
    std::int32_t Cost = 0;

    bool operator==(const Assignment&) const = default;
};

// The player's lasting progress across runs: highest stage, statistics, completed challenges
// and the skill nodes placed with the points they earn. Stored as "career.txt" (Serialize/Parse).
class Career {
  public:
    // The format version written into "career.txt".
    static constexpr std::int32_t Version = 1;

    Career() = default;
    // A fresh career under other progression rules (the tests' smaller tables).
    explicit Career(const Progression& rules) : _rules(rules) {}

    // The progression rules, the highest stage reached and the statistics.
    const Progression& Rules() const { return _rules; }
    std::int32_t HighestStage() const { return _highestStage; }

    // A statistic's value over the whole career.
    std::int32_t Of(Stat stat) const { return _stats.Of(stat); }
    // Whether a challenge is completed, and how many are.
    bool Completed(std::string_view challengeId) const;
    std::int32_t CompletedCount() const { return static_cast<std::int32_t>(_completed.size()); }

    // Folds the deltas into the statistics (counters add, bests rise), then completes every
    // challenge now met; returns the newly completed ones in table order.
    std::vector<Challenge> Absorb(const StatMap& delta);
    // With no delta only the challenges are looked at again; the highest stage stays.
    std::vector<Challenge> Absorb();

    // Skill points: earned by challenges, the most that may be placed, placed, and left to place.
    std::int32_t Earned() const;
    std::int32_t Budget() const;
    std::int32_t Spent() const;
    std::int32_t Spendable() const;

    // The placements, oldest first.
    const std::vector<Assignment>& Assignments() const { return _assignments; }
    // Appends a placement; refused (false, nothing changes) for an empty id, a cost of 0 or less,
    // or a cost above Spendable. Does not check the node: Build::Take does that first.
    bool Assign(std::string_view nodeId, std::int32_t cost);
    // How many of the last placements may still be undone, and undoing the last one.
    std::int32_t Undoable() const;
    bool Undo();
    // Forgets everything but the rules.
    void Reset();

    // The "career.txt" text.
    std::string Serialize() const;
    // Reads leniently: a malformed line is skipped and reading goes on; never fails as a whole.
    // When skipped is given it receives the number of lines that could not be read (the header
    // line is read, whatever version it names).
    static Career Parse(std::string_view text, const Progression& rules = Progression{},
                        std::int32_t* skipped = nullptr);

  private:
    Progression _rules;
    StatMap _stats;
    std::vector<std::string> _completed;
    std::vector<Assignment> _assignments;
    std::int32_t _locked = 0;
    std::int32_t _highestStage = 1;
};

}  // namespace Ombrel::Core
