/*
 * Keeps the player's statistics and pays for skill nodes with the points that challenges earn.
 * Absorb folds a delta into the statistics and then completes the challenges those values meet;
 * their points, up to a cap, form the budget that Assign draws on. Points earned and spent are
 * summed anew from the lists at each call, so no running total has to be kept in step. Serialize
 * and Parse carry the state as lines of text, without the progression rules.
 */
#include "core/progression/career.h"

#include <algorithm>

#include "core/progression/progression_text.h"

namespace Ombrel::Core {

namespace Text = ProgressionText;

bool Career::Completed(std::string_view challengeId) const {
    return std::find(_completed.begin(), _completed.end(), challengeId) != _completed.end();
}

std::vector<Challenge> Career::Absorb(const StatMap& delta) {
    for (const auto& [stat, value] : delta) {
        // A best of 7 followed by 5 stays 7, while a counter given 7 and then 5 ends at 12.
        if (Stats::IsBest(stat))
            _stats.Raise(stat, value);
        else
            _stats.AddTo(stat, value);
    }
    // Reads the stage from the merged statistics, so it has to follow the loop; max keeps a lower
    // value from taking the stage back.
    _highestStage = std::max(_highestStage, Of(Stat::HighestStageReached));
    return Absorb();
}

std::vector<Challenge> Career::Absorb() {
    std::vector<Challenge> completed;
    for (const Challenge& challenge : Challenges::All()) {
        // Judged on the career's values, not on the delta. A completed challenge is passed over,
        // so it is stored and returned once.
        if (Completed(challenge.Id) || !challenge.MetBy(Of(challenge.Stat))) continue;
        _completed.push_back(challenge.Id);
        completed.push_back(challenge);
    }
    return completed;
}

std::int32_t Career::Earned() const {
    std::int64_t earned = 0;
    for (const std::string& id : _completed)
        if (const Challenge* challenge = Challenges::Find(id)) earned += challenge->Points;
    return Text::Clamp32(earned);
}

std::int32_t Career::Budget() const {
    // With the default cap of 50, 60 earned points give a budget of 50.
    return std::min(Earned(), _rules.SkillPointCap);
}

std::int32_t Career::Spent() const {
    // Costs read from a file are taken as they stand, so the sum may need more than 32 bits.
    std::int64_t spent = 0;
    for (const Assignment& assignment : _assignments) spent += assignment.Cost;
    return Text::Clamp32(spent);
}

std::int32_t Career::Spendable() const {
    // Falls below zero when a loaded career holds costs above its budget; Assign then refuses any
    // further placement.
    return Text::Clamp32(static_cast<std::int64_t>(Budget()) - Spent());
}

bool Career::Assign(std::string_view nodeId, std::int32_t cost) {
    if (nodeId.empty() || cost <= 0 || Spendable() < cost) return false;
    _assignments.push_back(Assignment{std::string(nodeId), cost});
    const auto count = static_cast<std::int32_t>(_assignments.size());
    // _locked counts the placements at the front that can no longer be undone. With UndoDepth 3, a
    // fifth placement gives 5 - 3 = 2 locked. Undo does not lower it, so after three undos and one
    // new placement (count 3) just that one can be undone.
    if (count - _locked > _rules.UndoDepth) _locked = std::clamp(count - _rules.UndoDepth, 0, count);
    return true;
}

std::int32_t Career::Undoable() const {
    return std::max(0, static_cast<std::int32_t>(_assignments.size()) - _locked);
}

bool Career::Undo() {
    if (Undoable() <= 0 || _assignments.empty()) return false;
    _assignments.pop_back();
    return true;
}

void Career::Reset() {
    _stats.Clear();
    _completed.clear();
    _assignments.clear();
    _locked = 0;
    _highestStage = 1;
}

std::string Career::Serialize() const {
    std::string text = "career " + Text::Decimal(Version) + "\n";
    text += "stage " + Text::Decimal(_highestStage) + "\n";
    text += "locked " + Text::Decimal(_locked) + "\n";
    for (const auto& [stat, value] : _stats) {
        if (value == 0) continue;
        auto name = Stats::NameOf(stat);
        text += "stat ";
        // A statistic without a name is written as its number, which Parse accepts in the same
        // place.
        text += name ? std::string(*name) : Text::Decimal(static_cast<std::int32_t>(stat));
        text += " " + Text::Decimal(value) + "\n";
    }
    for (const std::string& id : _completed) text += "done " + id + "\n";
    for (const Assignment& assignment : _assignments)
        text += "assign " + assignment.NodeId + " " + Text::Decimal(assignment.Cost) + "\n";
    return text;
}

Career Career::Parse(std::string_view text, const Progression& rules, std::int32_t* skipped) {
    Career career(rules);
    std::int32_t unread = 0;
    for (std::string_view line : Text::Lines(text)) {
        const auto words = Text::Words(line);
        const std::string_view key = words[0];
        bool read = false;
        if (key == "career") {
            read = true;  // the header; its version is not checked
        } else if (key == "stage" && words.size() >= 2) {
            if (auto stage = Text::Integer<std::int32_t>(words[1])) {
                career._highestStage = std::max(1, *stage);
                read = true;
            }
        } else if (key == "locked" && words.size() >= 2) {
            if (auto locked = Text::Integer<std::int32_t>(words[1])) {
                // Stored as read until the loop ends, since Serialize writes this line before the
                // placements that limit it.
                career._locked = *locked;
                read = true;
            }
        } else if (key == "stat" && words.size() >= 3) {
            auto stat = Stats::Named(words[1]);
            if (!stat)
                if (auto number = Text::Integer<std::int32_t>(words[1])) stat = static_cast<Stat>(*number);
            auto value = Text::Integer<std::int32_t>(words[2]);
            if (stat && value) {
                career._stats.Set(*stat, *value);
                read = true;
            }
        } else if (key == "done" && words.size() >= 2) {
            const Challenge* challenge = Challenges::Find(words[1]);
            // A repeated id counts as read but is not added again, since Earned would count its
            // points twice.
            if (challenge && !career.Completed(challenge->Id)) career._completed.push_back(challenge->Id);
            read = challenge != nullptr;
        } else if (key == "assign" && words.size() >= 3) {
            if (auto cost = Text::Integer<std::int32_t>(words[2])) {
                career._assignments.push_back(Assignment{std::string(words[1]), *cost});
                read = true;
            }
        }
        if (!read) ++unread;
    }
    if (skipped) *skipped = unread;
    // The lock must lie between 0 and the number of placements, or Undo could reach past the list.
    career._locked = std::clamp(career._locked, 0, static_cast<std::int32_t>(career._assignments.size()));
    return career;
}

}  // namespace Ombrel::Core
