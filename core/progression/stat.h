#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ombrel::Core {

// The career's statistics. Numbers below 100 are counters (a delta adds to them), numbers
// from 100 up are bests (a delta raises them). The numbers are stored in "career.txt".
// A file may name a number no enumerator has; such a value is kept and written back.
enum class Stat : std::int32_t {
    Weaves = 0,
    SpecialsForged = 1,
    SpecialsDetonated = 2,
    ThreatsAnswered = 3,
    ArcaneAnswered = 4,
    RemoteAnswers = 5,
    Blocks = 6,
    InfectionsCleansed = 7,
    CorruptionsCleansed = 8,
    HollowWoken = 9,
    VoidsRestored = 10,
    FrozenReleased = 11,
    Finishers = 12,
    ManaStorms = 13,
    Restores = 14,
    Braces = 15,
    Reweaves = 16,
    FlawlessClears = 17,
    LargestPattern = 100,
    HighestTier = 101,
    MostCascades = 102,
    MostDamageInOneWeave = 103,
    HighestThreatAnswered = 104,
    PoolAtBrim = 105,
    HighestStageReached = 106,
    HighestStageCleared = 107,
    MostWaves = 108,
    HighestEscalation = 109,
    BestScore = 110,
};

// What each statistic is: a counter or a best, and its name.
struct Stats {
    // Bests keep the highest value; counters add up.
    static constexpr bool IsBest(Stat stat) { return static_cast<std::int32_t>(stat) >= 100; }
    // The enumerator's name, none for a number no enumerator has.
    static std::optional<std::string_view> NameOf(Stat stat);
    // The statistic with exactly this name (case-sensitive), none when there is none.
    static std::optional<Stat> Named(std::string_view name);
};

// A map from statistic to value that keeps its keys in the order each was first set, so the
// career text lists statistics in the order they were earned (or read). A missing key reads 0.
class StatMap {
  public:
    // A statistic with its value.
    using Entry = std::pair<Stat, std::int32_t>;

    // A value (0 when missing), whether it was set, and setting it.
    std::int32_t Of(Stat stat) const;
    bool Contains(Stat stat) const { return _index.contains(Key(stat)); }
    void Set(Stat stat, std::int32_t value);
    // A counter's step: adds in 64 bits and clamps to the 32-bit range. Sets the key even when by is 0.
    void AddTo(Stat stat, std::int32_t by);
    // A best's step: takes value only when it is above the current one (a missing key counts 0).
    void Raise(Stat stat, std::int32_t value);
    void Clear();

    // The entries in the order first set, for reading and writing the career text.
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    // Equal when the same entries stand in the same order.
    bool operator==(const StatMap& other) const { return _entries == other._entries; }

  private:
    static std::int32_t Key(Stat stat) { return static_cast<std::int32_t>(stat); }

    std::vector<Entry> _entries;
    // A file may hold any number of distinct statistic numbers; the index keeps lookups flat.
    std::unordered_map<std::int32_t, std::size_t> _index;
};

}  // namespace Ombrel::Core
