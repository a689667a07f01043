/*
 * Holds the table of challenges and answers lookups on it. The table is built at the first call of
 * All and stays unchanged afterwards, so Career can walk it in a fixed order and pointers from
 * Find stay valid while the program runs. Career stores just the ids of completed challenges and
 * comes back here for their points.
 */
#include "core/progression/challenge.h"

namespace Ombrel::Core {

const std::vector<Challenge>& Challenges::All() {
    // Each row gives id, title, points, statistic and threshold. Rows that share a statistic can
    // be met together: a LargestPattern of 7 completes both "five" and "seven", for 1 + 2 = 3
    // points. After an id is renamed, Career::Parse skips the "done" lines saved under the old
    // one, and changed points also apply to challenges completed earlier.
    static const std::vector<Challenge> all{
        {"weave", "Weave a pattern", 1, Stat::Weaves, 1},
        {"five", "Weave five stones", 1, Stat::LargestPattern, 5},
        {"seven", "Weave seven stones", 2, Stat::LargestPattern, 7},
        {"nine", "Weave nine stones", 3, Stat::LargestPattern, 9},
        {"forge", "Forge a special", 1, Stat::SpecialsForged, 1},
        {"tier2", "Forge a Tier II special", 2, Stat::HighestTier, 2},
        {"tier3", "Forge a Tier III special", 3, Stat::HighestTier, 3},
        {"detonate", "Detonate a special", 1, Stat::SpecialsDetonated, 1},
        {"cascade2", "Cascade twice in one Weave", 1, Stat::MostCascades, 2},
        {"cascade4", "Cascade four times in one Weave", 2, Stat::MostCascades, 4},
        {"hit20", "Deal 20 damage in one Weave", 1, Stat::MostDamageInOneWeave, 20},
        {"hit40", "Deal 40 damage in one Weave", 2, Stat::MostDamageInOneWeave, 40},
        {"hit80", "Deal 80 damage in one Weave", 3, Stat::MostDamageInOneWeave, 80},
        {"threat", "Answer a Threat", 1, Stat::ThreatsAnswered, 1},
        {"threat3", "Answer a Threat III", 2, Stat::HighestThreatAnswered, 3},
        {"arcane", "Answer an Arcane Threat", 1, Stat::ArcaneAnswered, 1},
        {"remote", "Answer a Threat from across the board", 1, Stat::RemoteAnswers, 1},
        {"block", "A Block catches a Threat", 1, Stat::Blocks, 1},
        {"infection", "Cleanse an Infection", 1, Stat::InfectionsCleansed, 1},
        {"corruption", "Cleanse a Corruption", 2, Stat::CorruptionsCleansed, 1},
        {"hollow", "Wake a hollow stone", 1, Stat::HollowWoken, 1},
        {"void", "Restore a torn cell", 1, Stat::VoidsRestored, 1},
        {"frozen", "Release a frozen stone", 1, Stat::FrozenReleased, 1},
        {"finisher", "Fire the Finisher", 1, Stat::Finishers, 1},
        {"manastorm", "Cast Mana Storm", 1, Stat::ManaStorms, 1},
        {"restore", "Restore", 1, Stat::Restores, 1},
        {"brace", "Brace", 1, Stat::Braces, 1},
        {"reweave", "Reweave", 1, Stat::Reweaves, 1},
        {"brim", "Fill a pool to the brim", 1, Stat::PoolAtBrim, 1},
        {"reader", "Defeat the Reader", 3, Stat::HighestStageCleared, 1},
        {"drainer", "Defeat the Drainer", 4, Stat::HighestStageCleared, 2},
        {"corrupted", "Defeat the Corrupted", 5, Stat::HighestStageCleared, 3},
        {"warden", "Defeat the Warden", 6, Stat::HighestStageCleared, 4},
        {"trueform", "Reach the True Form", 2, Stat::HighestStageReached, 5},
        {"flawless", "Clear a stage without losing health", 3, Stat::FlawlessClears, 1},
        {"wave1", "Break the True Form's first wave", 3, Stat::MostWaves, 1},
        {"wave3", "Break three waves", 4, Stat::MostWaves, 3},
        {"wave5", "Break five waves", 5, Stat::MostWaves, 5},
        {"escalation3", "Reach escalation III", 3, Stat::HighestEscalation, 3},
        {"score300", "Score 300", 2, Stat::BestScore, 300},
        {"score600", "Score 600", 3, Stat::BestScore, 600},
        {"score1000", "Score 1000", 5, Stat::BestScore, 1000},
    };
    return all;
}

// Scans the table and returns the first match, so ids have to be unique or a later row could not
// be reached.
const Challenge* Challenges::Find(std::string_view id) {
    for (const Challenge& challenge : All())
        if (challenge.Id == id) return &challenge;
    return nullptr;
}

std::int32_t Challenges::TotalPoints() {
    // Summed once, on the first call. The table adds up to 89 points, 39 more than the default
    // SkillPointCap of 50 lets into the budget.
    static const std::int32_t total = [] {
        std::int32_t sum = 0;
        for (const Challenge& challenge : All()) sum += challenge.Points;
        return sum;
    }();
    return total;
}

}  // namespace Ombrel::Core
