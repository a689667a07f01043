/*
 * Builds the skill tree as one table and answers lookups on it. Each node carries its texts and
 * cost together with functions that change a Ruleset, so taking a skill means running its Apply,
 * and its Pay if it has one. The table is built on the first call of Skills::All and never changes
 * afterwards, which lets the id index and the lookups hand out plain pointers into it. Some
 * effects add to a field and others overwrite it, so the order in which nodes are applied can
 * matter.
 */
#include "core/progression/skills.h"

#include <array>
#include <map>

#include "core/pct.h"

namespace Ombrel::Core {

namespace {

using Effect = std::function<void(Ruleset&)>;

// The per-stone arrays of the Ruleset (SpawnWeightPct, PoolCapacityExtra, Charges) are all indexed
// through this.
std::size_t Slot(StoneType type) {
    return static_cast<std::size_t>(StoneTypes::IndexOf(type));
}

// The words of a path that its shared middle rungs and its ids are made from.
struct PathWords {
    SkillPath Path;
    std::string_view PoolName;
    std::string_view StoneName;
    std::string_view Colour;
    std::string_view WellName;
    std::string_view ThriftName;
    // A pointer to the Ruleset field holding this path's action cost, so one shared Thrift effect
    // can write a different field for each path.
    std::int32_t Ruleset::*ThriftCost;
};

// Rows stand in SkillPath order, and BuildTable picks them by position. PoolName is also the
// source of the id prefix, so changing one changes the ids under which the path's nodes are saved.
constexpr std::array<PathWords, 5> Paths{{
    {SkillPath::Momentum, "Momentum", "Attack", "Red", "Reservoir", "Quickstrike", &Ruleset::FinisherCost},
    {SkillPath::Guard, "Guard", "Defense", "Blue", "Bulwark", "Readiness", &Ruleset::BraceCost},
    {SkillPath::Essence, "Essence", "Vitality", "Green", "Deep Well", "Frugal", &Ruleset::RestoreCost},
    {SkillPath::Mana, "Mana", "Arcane", "Purple", "Font", "Focus", &Ruleset::ManaStormCost},
    {SkillPath::Resonance, "Resonance", "Rune", "Gold", "Chamber", "Cadence", &Ruleset::ReweaveCost},
}};

// Touches A to Z only and doesn't depend on the locale, so an id comes out the same on every
// machine.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Fills in what follows from path, rung and rank. Momentum with key "edge" gives the id
// "momentum.edge" and the name "Edge" at rank 1, "momentum.edge2" and "Edge II" at rank 2. Price
// is shown text and pay is the effect; neither implies the other, and a node without a drawback
// leaves pay an empty function, which must be tested before it is called.
Node MakeNode(const PathWords& path, Rung rung, std::int32_t rank, std::string_view key,
              std::string_view name, std::string line, Effect apply,
              std::optional<std::string> price = std::nullopt, Effect pay = {}) {
    Node node;
    node.Id = Lower(path.PoolName) + "." + std::string(key) + (rank == 2 ? "2" : "");
    node.Path = path.Path;
    node.Rung = rung;
    node.Rank = rank;
    node.Name = std::string(name) + (rank == 2 ? " II" : "");
    node.Cost = Skills::CostOf(rung, rank);
    node.Line = std::move(line);
    node.Price = std::move(price);
    node.Apply = std::move(apply);
    node.Pay = std::move(pay);
    return node;
}

// Affinity, Well and Thrift read the same on every path but for the path's own words.
void AddMiddleRungs(std::vector<Node>& nodes, const PathWords& path) {
    const std::size_t slot = Slot(Skills::StoneOf(path.Path));
    const std::string colourName = std::string(path.Colour) + " Affinity";
    const std::string stone(path.StoneName);
    const std::string pool(path.PoolName);
    const std::string action = PoolActions::Name(PoolActions::For(Skills::StoneOf(path.Path)));
    // Both ranks share this step and it adds up: 25 from rank 1 and 25 from rank 2 make the 50
    // that the second line of text promises. Rank 2 applied alone would give just 25.
    const Effect moreOften = [slot](Ruleset& r) { r.SpawnWeightPct[slot] += 25; };
    // Adds up in the same way: 10 and 10 make the 20 shown at rank 2.
    const Effect holdsMore = [slot](Ruleset& r) { r.PoolCapacityExtra[slot] += 10; };
    // Thrift overwrites the cost instead of adding to it, so rank 2 has to be applied after rank
    // 1: 9 then 7 leaves 7, the reverse leaves 9. The field pointer and the cost are captured by
    // value, so the effect holds no reference to this call.
    auto costs = [field = path.ThriftCost](std::int32_t cost) {
        return [field, cost](Ruleset& r) { r.*field = cost; };
    };

    nodes.push_back(MakeNode(path, Rung::Affinity, 1, "affinity", colourName,
                             stone + " falls a quarter more often", moreOften));
    nodes.push_back(MakeNode(path, Rung::Affinity, 2, "affinity", colourName,
                             stone + " falls half again as often", moreOften));
    nodes.push_back(MakeNode(path, Rung::Well, 1, "well", path.WellName, pool + " holds 10 more", holdsMore));
    nodes.push_back(MakeNode(path, Rung::Well, 2, "well", path.WellName, pool + " holds 20 more", holdsMore));
    nodes.push_back(
        MakeNode(path, Rung::Thrift, 1, "thrift", path.ThriftName, action + " costs 9", costs(9)));
    nodes.push_back(
        MakeNode(path, Rung::Thrift, 2, "thrift", path.ThriftName, action + " costs 7", costs(7)));
}

// Shared by Break and Dispel. It subtracts, so holding both nodes takes 20 from Guard's capacity.
constexpr auto GuardHoldsLess = [](Ruleset& r) { r.PoolCapacityExtra[Slot(StoneType::Defense)] -= 10; };
// Shared by Riposte and Mend, and it adds up too. It works on the same field as Edge: two ranks of
// Edge and one of these leave +10.
constexpr auto AttackHitsLess = [](Ruleset& r) { r.AttackDamagePct -= 10; };

// Each stone type has one charge slot, and each Charge node writes the slot of its own path's
// stone, so charges of different paths don't overwrite each other.
Effect SetsCharge(StoneType type, Charge charge) {
    return [slot = Slot(type), charge](Ruleset& r) { r.Charges[slot] = charge; };
}

// Appends the paths in SkillPath order, and within a path the rungs from Root to Charge with rank
// 1 before rank 2. Effects that overwrite a field rely on that rank order when nodes are applied
// in table order.
std::vector<Node> BuildTable() {
    std::vector<Node> nodes;
    // Five paths of twelve: two Root, six middle, two Power, one Special and one Charge node each.
    nodes.reserve(60);
    const PathWords& momentum = Paths[0];
    const PathWords& guard = Paths[1];
    const PathWords& essence = Paths[2];
    const PathWords& mana = Paths[3];
    const PathWords& resonance = Paths[4];

    const Effect edge = [](Ruleset& r) { r.AttackDamagePct += 10; };
    nodes.push_back(MakeNode(momentum, Rung::Root, 1, "edge", "Edge", "Attack stones hit 10 % harder", edge));
    nodes.push_back(MakeNode(momentum, Rung::Root, 2, "edge", "Edge", "Attack stones hit 20 % harder", edge));
    AddMiddleRungs(nodes, momentum);
    // Power ranks set the final figure, so rank 2 replaces rank 1's 200 with 250 and does not add
    // to it.
    nodes.push_back(MakeNode(momentum, Rung::Power, 1, "power", "Heavy Hand", "Finisher strikes at 200 %",
                             [](Ruleset& r) { r.FinisherDamagePct = 200; }));
    nodes.push_back(MakeNode(momentum, Rung::Power, 2, "power", "Heavy Hand", "Finisher strikes at 250 %",
                             [](Ruleset& r) { r.FinisherDamagePct = 250; }));
    nodes.push_back(MakeNode(
        momentum, Rung::Special, 1, "break", "Break",
        "A Finisher on a boss mid-telegraph pushes its next step 4 s and it takes 25 % more in that window",
        [](Ruleset& r) {
            r.BreakPushMs = 4000;
            r.BreakVulnerablePct = 25;
        },
        "Guard holds 10 less", GuardHoldsLess));
    // The drawback scales whatever RestorePct holds when it runs. Mending overwrites that field,
    // so this Pay has to come after Mending's Apply: run earlier, the cut would be lost when
    // Mending II sets 200.
    nodes.push_back(MakeNode(
        momentum, Rung::Charge, 1, "rampage", "Rampage",
        "The whole pool as one strike at 200 %, and for 10 s every Attack pattern forges one tier higher",
        SetsCharge(StoneType::Attack, Charge::Rampage), "Restore heals a quarter less",
        [](Ruleset& r) { r.RestorePct = Pct::Round(r.RestorePct, 75); }));

    // One more stone per rank, so both ranks together give the two stones named in the second
    // text.
    const Effect stance = [](Ruleset& r) { r.ThreatAnswerBonus += 1; };
    nodes.push_back(MakeNode(guard, Rung::Root, 1, "stance", "Stance",
                             "A Defense line answering a Threat counts one stone more", stance));
    nodes.push_back(MakeNode(guard, Rung::Root, 2, "stance", "Stance",
                             "A Defense line answering a Threat counts two stones more", stance));
    AddMiddleRungs(nodes, guard);
    nodes.push_back(MakeNode(guard, Rung::Power, 1, "power", "Twin Block", "Brace arms two Blocks",
                             [](Ruleset& r) { r.BraceBlocks = 2; }));
    nodes.push_back(MakeNode(guard, Rung::Power, 2, "power", "Twin Block", "Brace arms three Blocks",
                             [](Ruleset& r) { r.BraceBlocks = 3; }));
    nodes.push_back(MakeNode(
        guard, Rung::Special, 1, "riposte", "Riposte",
        "A Block that catches a Threat returns the Threat's price as damage",
        [](Ruleset& r) { r.RipostePct = 100; }, "Attack stones hit 10 % less", AttackHitsLess));
    nodes.push_back(MakeNode(guard, Rung::Charge, 1, "shieldstorm", "Shieldstorm",
                             "The whole pool: a Block per 10 Guard, and every one that catches a Threat "
                             "strikes back for its price",
                             SetsCharge(StoneType::Defense, Charge::Shieldstorm)));

    // The field is a number of stones per point of health, so the better rank has the smaller
    // number: six stones are worth 2 health at rank 1 and 3 at rank 2.
    nodes.push_back(MakeNode(essence, Rung::Root, 1, "salve", "Salve",
                             "A Vitality match that cleanses nothing heals 1 per three stones",
                             [](Ruleset& r) { r.SalveStonesPerHealth = 3; }));
    nodes.push_back(MakeNode(essence, Rung::Root, 2, "salve", "Salve",
                             "A Vitality match that cleanses nothing heals 1 per two stones",
                             [](Ruleset& r) { r.SalveStonesPerHealth = 2; }));
    AddMiddleRungs(nodes, essence);
    nodes.push_back(MakeNode(essence, Rung::Power, 1, "power", "Mending", "Restore heals 150 %",
                             [](Ruleset& r) { r.RestorePct = 150; }));
    nodes.push_back(MakeNode(essence, Rung::Power, 2, "power", "Mending", "Restore heals 200 %",
                             [](Ruleset& r) { r.RestorePct = 200; }));
    // The drawback takes 25 points off FinisherDamagePct, which Heavy Hand overwrites. Run after
    // Heavy Hand's Apply, 200 becomes 175; run before it, the 25 points would vanish.
    nodes.push_back(MakeNode(
        essence, Rung::Special, 1, "ward", "Ward",
        "Restore at full health arms a Ward: the next hit taken is halved",
        [](Ruleset& r) { r.WardPct = 50; }, "Finisher strikes 25 % less",
        [](Ruleset& r) { r.FinisherDamagePct -= 25; }));
    // Bloodlust's price is paid in play, from the player's health, so it has no ruleset drawback.
    nodes.push_back(
        MakeNode(essence, Rung::Charge, 1, "bloodlust", "Bloodlust",
                 "The whole pool and 30 % of your health as one strike: 175 % of the pool, 200 % of the "
                 "blood. Never below 1, never healed",
                 SetsCharge(StoneType::Vitality, Charge::Bloodlust), "Paid in blood, every time"));

    nodes.push_back(MakeNode(mana, Rung::Root, 1, "attunement", "Attunement",
                             "The Arcane half that pushes the sword hits at 60 %",
                             [](Ruleset& r) { r.ArcaneContributionPct = 60; }));
    nodes.push_back(MakeNode(mana, Rung::Root, 2, "attunement", "Attunement",
                             "The Arcane half that pushes the sword hits at 70 %",
                             [](Ruleset& r) { r.ArcaneContributionPct = 70; }));
    AddMiddleRungs(nodes, mana);
    nodes.push_back(MakeNode(mana, Rung::Power, 1, "power", "Tempest", "Mana Storm strikes at 200 %",
                             [](Ruleset& r) { r.ManaStormDamagePct = 200; }));
    nodes.push_back(MakeNode(mana, Rung::Power, 2, "power", "Tempest", "Mana Storm strikes at 250 %",
                             [](Ruleset& r) { r.ManaStormDamagePct = 250; }));
    nodes.push_back(MakeNode(
        mana, Rung::Special, 1, "dispel", "Dispel",
        "Mana Storm also answers one Arcane Threat, the one nearest its clock's end",
        [](Ruleset& r) { r.DispelCount = 1; }, "Guard holds 10 less", GuardHoldsLess));
    nodes.push_back(
        MakeNode(mana, Rung::Charge, 1, "shock", "Shock",
                 "Lightning: the whole pool as one strike, and the boss is shocked for 10 s \u2014 its "
                 "script stands still. What is on the board keeps its clocks",
                 SetsCharge(StoneType::Arcane, Charge::Shock)));

    nodes.push_back(MakeNode(resonance, Rung::Root, 1, "reach", "Reach",
                             "The first move of a Weave reaches two cells along a row or a column",
                             [](Ruleset& r) { r.FirstMoveRange = 2; }));
    nodes.push_back(MakeNode(resonance, Rung::Root, 2, "reach", "Reach",
                             "The first move of a Weave reaches two cells along a diagonal too",
                             [](Ruleset& r) {
                                 // Sets the range again, so this rank gives its full effect
                                 // whether or not rank 1 was applied before it.
                                 r.FirstMoveRange = 2;
                                 r.ReachDiagonal = true;
                             }));
    AddMiddleRungs(nodes, resonance);
    nodes.push_back(MakeNode(resonance, Rung::Power, 1, "power", "Long Breath", "Reweave buys 5 s",
                             [](Ruleset& r) { r.ReweaveMs = 5000; }));
    nodes.push_back(MakeNode(resonance, Rung::Power, 2, "power", "Long Breath", "Reweave buys 7 s",
                             [](Ruleset& r) { r.ReweaveMs = 7000; }));
    nodes.push_back(MakeNode(
        resonance, Rung::Special, 1, "mend", "Mend",
        "A Rune line restores one Void and wakes two hollow stones beyond what its size pays for",
        [](Ruleset& r) {
            r.MendVoids = 1;
            r.MendHollow = 2;
        },
        "Attack stones hit 10 % less", AttackHitsLess));
    nodes.push_back(
        MakeNode(resonance, Rung::Charge, 1, "stillness", "Stillness",
                 "The whole pool: every clock on the board \u2014 Threats, rot, the move window \u2014 "
                 "holds for 6 s. The boss's script does not",
                 SetsCharge(StoneType::Rune, Charge::Stillness)));
    return nodes;
}

// Built once from Skills::All, on first use. The pointers stay valid because that vector is never
// changed after it is built. The std::less<> comparator lets Find search with a string_view
// without making a string, and emplace keeps the first node if two ever shared an id.
const std::map<std::string, const Node*, std::less<>>& ById() {
    static const std::map<std::string, const Node*, std::less<>> byId = [] {
        std::map<std::string, const Node*, std::less<>> index;
        for (const Node& node : Skills::All()) index.emplace(node.Id, &node);
        return index;
    }();
    return byId;
}

}  // namespace

// A second rank asks for the first rank of its own rung. Among first ranks, the three middle rungs
// hang on Root, Power hangs on Thrift alone, and Special and Charge both hang on Power, so a
// Charge can be reached without the Special. RequiresRank gives 1 for these, so Thrift at rank 1
// is enough for Power.
std::optional<Rung> Node::Requires() const {
    if (Rank >= 2) return Rung;
    // Inside Node the member Rung hides the enum of the same name, hence Core::Rung in the cases.
    switch (Rung) {
        case Core::Rung::Root:
            return std::nullopt;
        case Core::Rung::Affinity:
        case Core::Rung::Well:
        case Core::Rung::Thrift:
            return Core::Rung::Root;
        case Core::Rung::Power:
            return Core::Rung::Thrift;
        default:
            return Core::Rung::Power;
    }
}

// The static local is initialised once, even if several threads call at the same time. Node
// addresses hold until the program exits, and callers keep such pointers.
const std::vector<Node>& Skills::All() {
    static const std::vector<Node> all = BuildTable();
    return all;
}

// Matches the whole id exactly, including case; an unknown id, such as one read from a file, gives
// null.
const Node* Skills::Find(std::string_view id) {
    const auto& byId = ById();
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

std::string_view Skills::PoolName(SkillPath path) {
    for (const PathWords& words : Paths)
        if (words.Path == path) return words.PoolName;
    // Reached only by a value cast from outside the enum.
    return {};
}

// A rank the rung doesn't have, such as rank 2 of Special, gives null.
const Node* Skills::At(SkillPath path, Core::Rung rung, std::int32_t rank) {
    for (const Node& node : All())
        if (node.Path == path && node.Rung == rung && node.Rank == rank) return &node;
    return nullptr;
}

// The pointers refer to the shared table and are not the caller's to free.
std::vector<const Node*> Skills::Of(SkillPath path) {
    std::vector<const Node*> nodes;
    for (const Node& node : All())
        if (node.Path == path) nodes.push_back(&node);
    return nodes;
}

// PathCost has to match these prices: Root 1 + 2, three middle rungs at 2 + 3, Power 4 + 5,
// Special 5 and Charge 7 make 3 + 15 + 9 + 5 + 7 = 39. Special and Charge ignore the rank.
std::int32_t Skills::CostOf(Core::Rung rung, std::int32_t rank) {
    const bool second = rank >= 2;
    switch (rung) {
        case Core::Rung::Root:
            return second ? 2 : 1;
        case Core::Rung::Affinity:
        case Core::Rung::Well:
        case Core::Rung::Thrift:
            return second ? 3 : 2;
        case Core::Rung::Power:
            return second ? 5 : 4;
        case Core::Rung::Special:
            return 5;
        default:
            return 7;
    }
}

std::int32_t Skills::RanksOf(Core::Rung rung) {
    // Relies on the numeric order of the enum: a new rung placed before Power would get two ranks.
    return rung <= Core::Rung::Power ? 2 : 1;
}

}  // namespace Ombrel::Core
