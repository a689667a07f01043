/*
 * Translates statistics to and from their names through one table, and implements the map that
 * remembers the order in which keys were first set. The map keeps its entries in a vector and,
 * beside it, an index from statistic number to vector position. Every write ends in Set, which
 * keeps the two in step.
 */
#include "core/progression/stat.h"

#include "core/progression/progression_text.h"

namespace Ombrel::Core {

namespace {

struct NamedStat {
    Stat Value;
    std::string_view Name;
};

// 18 counters and 11 bests. A size above the number of rows would leave blank rows that read as
// Stat 0 with an empty name.
constexpr std::array<NamedStat, 29> Names{{
    {Stat::Weaves, "Weaves"},
    {Stat::SpecialsForged, "SpecialsForged"},
    {Stat::SpecialsDetonated, "SpecialsDetonated"},
    {Stat::ThreatsAnswered, "ThreatsAnswered"},
    {Stat::ArcaneAnswered, "ArcaneAnswered"},
    {Stat::RemoteAnswers, "RemoteAnswers"},
    {Stat::Blocks, "Blocks"},
    {Stat::InfectionsCleansed, "InfectionsCleansed"},
    {Stat::CorruptionsCleansed, "CorruptionsCleansed"},
    {Stat::HollowWoken, "HollowWoken"},
    {Stat::VoidsRestored, "VoidsRestored"},
    {Stat::FrozenReleased, "FrozenReleased"},
    {Stat::Finishers, "Finishers"},
    {Stat::ManaStorms, "ManaStorms"},
    {Stat::Restores, "Restores"},
    {Stat::Braces, "Braces"},
    {Stat::Reweaves, "Reweaves"},
    {Stat::FlawlessClears, "FlawlessClears"},
    {Stat::LargestPattern, "LargestPattern"},
    {Stat::HighestTier, "HighestTier"},
    {Stat::MostCascades, "MostCascades"},
    {Stat::MostDamageInOneWeave, "MostDamageInOneWeave"},
    {Stat::HighestThreatAnswered, "HighestThreatAnswered"},
    {Stat::PoolAtBrim, "PoolAtBrim"},
    {Stat::HighestStageReached, "HighestStageReached"},
    {Stat::HighestStageCleared, "HighestStageCleared"},
    {Stat::MostWaves, "MostWaves"},
    {Stat::HighestEscalation, "HighestEscalation"},
    {Stat::BestScore, "BestScore"},
}};

}  // namespace

std::optional<std::string_view> Stats::NameOf(Stat stat) {
    for (const NamedStat& named : Names)
        if (named.Value == stat) return named.Name;
    return std::nullopt;
}

std::optional<Stat> Stats::Named(std::string_view name) {
    for (const NamedStat& named : Names)
        if (named.Name == name) return named.Value;
    return std::nullopt;
}

std::int32_t StatMap::Of(Stat stat) const {
    auto found = _index.find(Key(stat));
    return found == _index.end() ? 0 : _entries[found->second].second;
}

void StatMap::Set(Stat stat, std::int32_t value) {
    // The current size is the position the new entry is about to take. An existing key keeps its
    // old position.
    auto [found, added] = _index.try_emplace(Key(stat), _entries.size());
    if (added)
        _entries.emplace_back(stat, value);
    else
        _entries[found->second].second = value;
}

void StatMap::AddTo(Stat stat, std::int32_t by) {
    // Widened before the sum, since 2147483647 + 1 would overflow in 32 bits.
    Set(stat, ProgressionText::Clamp32(static_cast<std::int64_t>(Of(stat)) + by));
}

void StatMap::Raise(Stat stat, std::int32_t value) {
    // For a missing key, a value of 0 or less creates no entry.
    if (value > Of(stat)) Set(stat, value);
}

void StatMap::Clear() {
    // Both go together: a leftover index position would point past the end of the emptied vector.
    _entries.clear();
    _index.clear();
}

}  // namespace Ombrel::Core
