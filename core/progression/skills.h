#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ruleset.h"
#include "core/stone_type.h"

namespace Ombrel::Core {

// One path of the skill tree per stone type, in StoneTypes::All order.
enum class SkillPath : std::int32_t { Momentum = 0, Guard = 1, Essence = 2, Mana = 3, Resonance = 4 };

// A node's step on its path. Root to Power have two ranks, Special and Charge one.
enum class Rung : std::int32_t {
    Root = 0,
    Affinity = 1,
    Well = 2,
    Thrift = 3,
    Power = 4,
    Special = 5,
    Charge = 6
};

// Why a node cannot be taken.
enum class BuildRefusal : std::int32_t {
    None = 0,
    Unknown = 1,
    Taken = 2,
    Missing = 3,
    ThirdCharge = 4,
    Budget = 5
};

// One skill: its place in the tree, its shown texts, and what it does to a ruleset.
struct Node {
    // "<path>.<key>", with "2" appended for rank 2; kept in "career.txt" and in build ids.
    std::string Id;
    SkillPath Path = SkillPath::Momentum;
    Core::Rung Rung = Core::Rung::Root;
    std::int32_t Rank = 1;
    std::string Name;
    std::int32_t Cost = 0;
    std::string Line;
    // The shown drawback, none for most nodes.
    std::optional<std::string> Price;
    std::function<void(Ruleset&)> Apply;
    // The drawback's effect; empty when the node has none (a price may still be shown).
    std::function<void(Ruleset&)> Pay;

    // The rung of the own path that must be held first (at RequiresRank), none for a root.
    std::optional<Core::Rung> Requires() const;
    std::int32_t RequiresRank() const { return Rank <= 1 ? 1 : Rank - 1; }
    bool IsCharge() const { return Rung == Core::Rung::Charge; }
};

// The fixed table of the 60 skill nodes: five paths of twelve, in table order.
struct Skills {
    static constexpr std::int32_t PathCost = 39;
    static constexpr std::int32_t NodesPerPath = 12;

    // Every node in table order.
    static const std::vector<Node>& All();
    // A node by its id; null for none.
    static const Node* Find(std::string_view id);
    // The node at a place in the tree; null for none.
    static const Node* At(SkillPath path, Core::Rung rung, std::int32_t rank);
    // A path's nodes in table order.
    static std::vector<const Node*> Of(SkillPath path);
    // The price of a rank on a rung, and how many ranks a rung has.
    static std::int32_t CostOf(Core::Rung rung, std::int32_t rank);
    static std::int32_t RanksOf(Core::Rung rung);
    // A path's shown name: its pool's name ("Momentum" for the Attack path).
    static std::string_view PoolName(SkillPath path);
    // The stone type of a path, and the path of a stone type.
    static StoneType StoneOf(SkillPath path) { return StoneTypes::All[static_cast<std::size_t>(path)]; }
    static SkillPath PathOf(StoneType type) { return static_cast<SkillPath>(StoneTypes::IndexOf(type)); }
};

}  // namespace Ombrel::Core
