#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression/career.h"
#include "core/progression/skills.h"
#include "core/ruleset.h"

namespace Ombrel::Core {

// The outcome of asking whether a node may be taken; Why is None exactly when Ok.
struct BuildCheck {
    bool Ok = false;
    BuildRefusal Why = BuildRefusal::Unknown;

    // True when the node may be taken.
    explicit operator bool() const { return Ok; }
};

// A set of held skill nodes, each held once, in the order added. Made from a career's
// placements or from a build id text; rewrites a copy of a ruleset.
class Build {
  public:
    // The most charges one build may hold.
    static constexpr std::int32_t MaxCharges = 2;

    // The nodes held, in table order.
    const std::vector<const Node*>& Nodes() const { return _nodes; }
    // Whether a node is held, by id or by its place in the tree.
    bool Has(std::string_view nodeId) const;
    bool Has(SkillPath path, Rung rung, std::int32_t rank) const;
    // The highest rank held on a rung of a path; 0 for none.
    std::int32_t RankOf(SkillPath path, Rung rung) const;
    // The charges the build holds, and the points it costs.
    std::int32_t Charges() const;
    std::int32_t Cost() const;

    // The career's placements, oldest first; unknown and repeated ids are skipped.
    static Build Of(const Career* career);
    // A build id text; blanks around parts, empty parts and unknown ids are ignored.
    static Build Parse(std::string_view text);
    // The build id: the held ids in table order joined by "+", so placement order never shows.
    std::string Serialize() const;
    // A copy of the base (or of the default ruleset) with every effect applied, then every price paid.
    Ruleset Apply(const Ruleset& baseRules) const;
    Ruleset Apply() const { return Apply(Ruleset{}); }

    // Whether the career may place the node now, and why not.
    static BuildCheck CanTake(const Career* career, std::string_view nodeId);
    // Places the node on the career when CanTake allows it.
    static BuildCheck Take(Career* career, std::string_view nodeId);

  private:
    void Add(const Node* node);

    std::vector<const Node*> _nodes;
    std::set<std::string, std::less<>> _ids;
};

}  // namespace Ombrel::Core
