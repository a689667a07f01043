/*
 * Turns a career's placements or a build id text into a set of skill nodes, and derives from it
 * the id text, the cost and a rewritten ruleset. Both ways in go through Add, which keeps a set of
 * ids beside the list of nodes. Take asks CanTake, which builds the set anew from the career, and
 * then has Career::Assign record the node.
 */
#include "core/progression/build.h"

#include "core/plain_text.h"

namespace Ombrel::Core {

bool Build::Has(std::string_view nodeId) const {
    return _ids.find(nodeId) != _ids.end();
}

bool Build::Has(SkillPath path, Rung rung, std::int32_t rank) const {
    const Node* node = Skills::At(path, rung, rank);
    return node != nullptr && Has(node->Id);
}

std::int32_t Build::RankOf(SkillPath path, Rung rung) const {
    std::int32_t rank = 0;
    for (const Node* node : _nodes)
        if (node->Path == path && node->Rung == rung && node->Rank > rank) rank = node->Rank;
    return rank;
}

std::int32_t Build::Charges() const {
    std::int32_t charges = 0;
    for (const Node* node : _nodes)
        if (node->IsCharge()) ++charges;
    return charges;
}

// Sums the table's prices, whereas Career::Spent sums the costs recorded with the placements, so
// the two can differ.
std::int32_t Build::Cost() const {
    std::int32_t cost = 0;
    for (const Node* node : _nodes) cost += node->Cost;
    return cost;
}

void Build::Add(const Node* node) {
    // insert reports false for an id already held, which keeps _nodes and _ids in step; the null
    // test lets callers pass a failed Find straight in.
    if (node == nullptr || !_ids.insert(node->Id).second) return;
    _nodes.push_back(node);
}

Build Build::Of(const Career* career) {
    Build build;
    if (career == nullptr) return build;
    for (const Assignment& assignment : career->Assignments()) build.Add(Skills::Find(assignment.NodeId));
    return build;
}

Build Build::Parse(std::string_view text) {
    Build build;
    if (text.empty()) return build;
    for (std::string_view part : PlainText::Split(text, '+')) build.Add(Skills::Find(PlainText::Trim(part)));
    return build;
}

std::string Build::Serialize() const {
    std::string id;
    // Walking the table instead of _nodes gives one text per set: with x before y in the table,
    // "y+x" comes back as "x+y".
    for (const Node& node : Skills::All()) {
        if (!Has(node.Id)) continue;
        if (!id.empty()) id += '+';
        id += node.Id;
    }
    return id;
}

Ruleset Build::Apply(const Ruleset& baseRules) const {
    Ruleset rules = baseRules.Copy();
    // Every effect before any price, both in table order, so a price always scales the final value.
    for (const Node& node : Skills::All())
        if (Has(node.Id)) node.Apply(rules);
    for (const Node& node : Skills::All())
        if (node.Pay && Has(node.Id)) node.Pay(rules);
    return rules;
}

BuildCheck Build::CanTake(const Career* career, std::string_view nodeId) {
    const Node* node = Skills::Find(nodeId);
    if (node == nullptr || career == nullptr) return {false, BuildRefusal::Unknown};
    const Build build = Of(career);
    // The first failing check names the reason, so a held node is reported as Taken even when the
    // points have run out.
    if (build.Has(node->Id)) return {false, BuildRefusal::Taken};
    if (auto needed = node->Requires(); needed && !build.Has(node->Path, *needed, node->RequiresRank()))
        return {false, BuildRefusal::Missing};
    if (node->IsCharge() && build.Charges() >= MaxCharges) return {false, BuildRefusal::ThirdCharge};
    if (career->Spendable() < node->Cost) return {false, BuildRefusal::Budget};
    return {true, BuildRefusal::None};
}

BuildCheck Build::Take(Career* career, std::string_view nodeId) {
    BuildCheck check = CanTake(career, nodeId);
    if (!check) return check;
    const Node* node = Skills::Find(nodeId);
    // Assign checks the points again and also refuses a cost of 0 or less; either refusal is
    // reported as Budget.
    if (!career->Assign(node->Id, node->Cost)) return {false, BuildRefusal::Budget};
    return check;
}

}  // namespace Ombrel::Core
