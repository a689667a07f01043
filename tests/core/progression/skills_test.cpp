/*
 * Checks the skill table, the rules for taking a node, the text of a build id and what a build
 * does to a ruleset. Table order is the base for much of it: paths are blocks of twelve nodes, and
 * build ids are written in table order however the nodes were taken. A Career holds points and
 * placements, CanTake asks about a node, and Take asks and then places it. A Build is read from a
 * career with Of or from text with Parse, and Apply turns its nodes into changed rules. WithPoints
 * and Holding set up both sides from text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progression/build.h"

namespace Ombrel::Core {
namespace {

// Stored in every career and build id: these must never change.
const std::vector<std::string> TableIds{
    "momentum.edge",   "momentum.edge2",   "momentum.affinity",  "momentum.affinity2",
    "momentum.well",   "momentum.well2",   "momentum.thrift",    "momentum.thrift2",
    "momentum.power",  "momentum.power2",  "momentum.break",     "momentum.rampage",
    "guard.stance",    "guard.stance2",    "guard.affinity",     "guard.affinity2",
    "guard.well",      "guard.well2",      "guard.thrift",       "guard.thrift2",
    "guard.power",     "guard.power2",     "guard.riposte",      "guard.shieldstorm",
    "essence.salve",   "essence.salve2",   "essence.affinity",   "essence.affinity2",
    "essence.well",    "essence.well2",    "essence.thrift",     "essence.thrift2",
    "essence.power",   "essence.power2",   "essence.ward",       "essence.bloodlust",
    "mana.attunement", "mana.attunement2", "mana.affinity",      "mana.affinity2",
    "mana.well",       "mana.well2",       "mana.thrift",        "mana.thrift2",
    "mana.power",      "mana.power2",      "mana.dispel",        "mana.shock",
    "resonance.reach", "resonance.reach2", "resonance.affinity", "resonance.affinity2",
    "resonance.well",  "resonance.well2",  "resonance.thrift",   "resonance.thrift2",
    "resonance.power", "resonance.power2", "resonance.mend",     "resonance.stillness",
};

TEST(SkillsTest, TableOrderIdsAndCosts) {
    const auto& all = Skills::All();
    // Stops the test on a wrong size, because the loop indexes TableIds with the same positions.
    ASSERT_EQ(all.size(), 60u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Id, TableIds[i]);
        // Find has to return the address of the table's own entry, not an equal copy, so nodes can
        // be told apart by pointer.
        EXPECT_EQ(Skills::Find(all[i].Id), &all[i]);
        // Twelve nodes in a row share a path, so i / 12 gives the stone. Entry 25, essence.salve2,
        // gives 2, the third stone type.
        EXPECT_EQ(Skills::StoneOf(all[i].Path), StoneTypes::All[i / 12]);
    }
    for (SkillPath path :
         {SkillPath::Momentum, SkillPath::Guard, SkillPath::Essence, SkillPath::Mana, SkillPath::Resonance}) {
        int cost = 0;
        for (const Node* node : Skills::Of(path)) cost += node->Cost;
        EXPECT_EQ(cost, Skills::PathCost);
        EXPECT_EQ(Skills::Of(path).size(), 12u);
    }
    // Ids are matched with their case, and an unknown or empty id gives null.
    EXPECT_EQ(Skills::Find("Momentum.edge"), nullptr);
    EXPECT_EQ(Skills::Find(""), nullptr);
    // The special rung has no second rank, so asking for one gives null and not the first rank.
    EXPECT_EQ(Skills::At(SkillPath::Mana, Rung::Special, 2), nullptr);
    EXPECT_EQ(Skills::At(SkillPath::Guard, Rung::Thrift, 2)->Id, "guard.thrift2");
    EXPECT_EQ(Skills::PathOf(StoneType::Rune), SkillPath::Resonance);
}

TEST(SkillsTest, ShownTexts) {
    struct Case {
        const char* Id;
        const char* Name;
        const char* Line;
        // Null stands for a node that has no price.
        const char* Price;
    };
    // The line of a second rank gives the total of both ranks, not its own share. Edge II says 20
    // %, while momentum.edge2 held alone raises the attack damage from 100 to 110 in a later test.
    const Case cases[] = {
        {.Id = "momentum.edge2",
         .Name = "Edge II",
         .Line = "Attack stones hit 20 % harder",
         .Price = nullptr},
        {.Id = "guard.affinity",
         .Name = "Blue Affinity",
         .Line = "Defense falls a quarter more often",
         .Price = nullptr},
        {.Id = "essence.affinity2",
         .Name = "Green Affinity II",
         .Line = "Vitality falls half again as often",
         .Price = nullptr},
        {.Id = "mana.well", .Name = "Font", .Line = "Mana holds 10 more", .Price = nullptr},
        {.Id = "essence.well2", .Name = "Deep Well II", .Line = "Essence holds 20 more", .Price = nullptr},
        {.Id = "mana.thrift", .Name = "Focus", .Line = "Mana Storm costs 9", .Price = nullptr},
        {.Id = "resonance.thrift2", .Name = "Cadence II", .Line = "Reweave costs 7", .Price = nullptr},
        {.Id = "momentum.rampage",
         .Name = "Rampage",
         .Line = "The whole pool as one strike at 200 %, and for 10 s every Attack pattern forges one tier "
                 "higher",
         .Price = "Restore heals a quarter less"},
        {.Id = "essence.bloodlust",
         .Name = "Bloodlust",
         .Line = "The whole pool and 30 % of your health as one strike: 175 % of the pool, 200 % of the "
                 "blood. Never "
                 "below 1, never healed",
         .Price = "Paid in blood, every time"},
        {.Id = "resonance.stillness",
         .Name = "Stillness",
         .Line = "The whole pool: every clock on the board \u2014 Threats, rot, the move window \u2014 holds "
                 "for 6 "
                 "s. "
                 "The boss's script does not",
         .Price = nullptr},
        {.Id = "resonance.power2", .Name = "Long Breath II", .Line = "Reweave buys 7 s", .Price = nullptr},
    };
    for (const Case& c : cases) {
        const Node* node = Skills::Find(c.Id);
        ASSERT_NE(node, nullptr) << c.Id;
        EXPECT_EQ(node->Name, c.Name);
        EXPECT_EQ(node->Line, c.Line);
        // Compares whether there is a price at all, so a node that gained one by mistake fails
        // even though the text check below is skipped for it.
        EXPECT_EQ(node->Price.has_value(), c.Price != nullptr) << c.Id;
        if (c.Price) {
            EXPECT_EQ(*node->Price, c.Price);
        }
    }
}

TEST(SkillsTest, Prerequisites) {
    struct Case {
        const char* Id;
        // Empty for the root of a path, which can be taken with nothing held.
        std::optional<Rung> Requires;
        // The rank needed on the required rung, not the rank of the node itself.
        int Rank;
    };
    // Second ranks need the first rank of their own rung. Well hangs directly on the root, power
    // needs thrift, and power opens its own second rank as well as riposte and shieldstorm.
    const Case cases[] = {
        {.Id = "guard.stance", .Requires = std::nullopt, .Rank = 1},
        {.Id = "guard.stance2", .Requires = Rung::Root, .Rank = 1},
        {.Id = "guard.well", .Requires = Rung::Root, .Rank = 1},
        {.Id = "guard.thrift2", .Requires = Rung::Thrift, .Rank = 1},
        {.Id = "guard.power", .Requires = Rung::Thrift, .Rank = 1},
        {.Id = "guard.power2", .Requires = Rung::Power, .Rank = 1},
        {.Id = "guard.riposte", .Requires = Rung::Power, .Rank = 1},
        {.Id = "guard.shieldstorm", .Requires = Rung::Power, .Rank = 1},
    };
    for (const Case& c : cases) {
        const Node* node = Skills::Find(c.Id);
        EXPECT_EQ(node->Requires(), c.Requires) << c.Id;
        EXPECT_EQ(node->RequiresRank(), c.Rank) << c.Id;
    }
}

// A career with the given number of spendable points and no placements.
Career WithPoints(int points) {
    Career career(Progression{points, 3});
    std::string text;
    // All challenges are marked done so that the points passed in set the budget.
    // UndoingTheLastThreePlacements shows it: one root node out of 50 points leaves 49 to spend.
    for (const Challenge& challenge : Challenges::All()) text += "done " + challenge.Id + "\n";
    return Career::Parse(text, career.Rules());
}

TEST(BuildTest, TakeRefusesInOrderOnASmallBudget) {
    Career career = WithPoints(5);
    struct Step {
        const char* Id;
        BuildRefusal Why;
    };
    // The steps build on one another and must stay in this order. Edge costs 1 and the other two
    // accepted nodes cost 4 together, so all 5 points are gone when well is asked for. Power is
    // Missing because thrift is not held, while affinity2 has its first rank and fails on the
    // budget.
    const Step steps[] = {
        {.Id = "momentum.edge", .Why = BuildRefusal::None},
        {.Id = "momentum.power", .Why = BuildRefusal::Missing},
        {.Id = "momentum.edge", .Why = BuildRefusal::Taken},
        {.Id = "momentum.edge2", .Why = BuildRefusal::None},
        {.Id = "momentum.nothing", .Why = BuildRefusal::Unknown},
        {.Id = "momentum.affinity", .Why = BuildRefusal::None},
        {.Id = "momentum.well", .Why = BuildRefusal::Budget},
        {.Id = "momentum.affinity2", .Why = BuildRefusal::Budget},
    };
    for (const Step& step : steps) {
        // Asking comes first and must leave the career alone; if CanTake placed the node, Take
        // would answer Taken.
        const BuildCheck asked = Build::CanTake(&career, step.Id);
        EXPECT_EQ(asked.Why, step.Why) << step.Id;
        const BuildCheck taken = Build::Take(&career, step.Id);
        EXPECT_EQ(taken.Ok, step.Why == BuildRefusal::None) << step.Id;
        EXPECT_EQ(taken.Why, step.Why) << step.Id;
    }
    EXPECT_EQ(career.Spent(), 5);
    // The five refused steps have left nothing behind in the career.
    EXPECT_EQ(Build::Of(&career).Serialize(), "momentum.edge+momentum.edge2+momentum.affinity");
    // A null career is answered with Unknown instead of being read.
    EXPECT_EQ(Build::CanTake(nullptr, "momentum.edge").Why, BuildRefusal::Unknown);
    EXPECT_EQ(Build::Take(nullptr, "momentum.edge").Why, BuildRefusal::Unknown);
}

TEST(BuildTest, ThirdChargeIsRefusedBeforeTheBudget) {
    // Rampage and shieldstorm are the two charges held here. The mana path is filled up to power,
    // so its last nodes have what they require and neither is refused as Missing.
    const std::string held =
        "assign momentum.edge 1\nassign momentum.thrift 2\nassign momentum.power 4\nassign momentum.rampage "
        "7\n"
        "assign guard.stance 1\nassign guard.thrift 2\nassign guard.power 4\nassign guard.shieldstorm 7\n"
        "assign mana.attunement 1\nassign mana.thrift 2\nassign mana.power 4\n";
    std::string done;
    for (const Challenge& challenge : Challenges::All()) done += "done " + challenge.Id + "\n";
    Career rich = Career::Parse(done + held);
    // At least 7 points, the price assigned to both charges above, must be left, or the refusal
    // below could come from the budget.
    ASSERT_GE(rich.Spendable(), 7);
    EXPECT_EQ(Build::CanTake(&rich, "mana.shock").Why, BuildRefusal::ThirdCharge);
    // Dispel is not a charge, so the limit of two does not touch it.
    EXPECT_EQ(Build::CanTake(&rich, "mana.dispel").Why, BuildRefusal::None);
    // The same placements without a finished challenge leave nothing to spend. Shock is still
    // refused as a third charge while dispel now fails on the budget, which shows that the charge
    // limit is looked at first.
    Career poor = Career::Parse(held);
    EXPECT_EQ(Build::CanTake(&poor, "mana.shock").Why, BuildRefusal::ThirdCharge);
    EXPECT_EQ(Build::CanTake(&poor, "mana.dispel").Why, BuildRefusal::Budget);
}

TEST(BuildTest, UndoingTheLastThreePlacements) {
    Career career = WithPoints(50);
    for (const char* id : {"guard.stance", "guard.stance2", "guard.well", "guard.thrift"})
        ASSERT_TRUE(Build::Take(&career, id)) << id;
    // Four nodes were taken and just the last three can be undone, so the fourth Undo returns
    // false and guard.stance stays.
    EXPECT_EQ(career.Undoable(), 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(career.Undo());
    EXPECT_FALSE(career.Undo());
    EXPECT_EQ(Build::Of(&career).Serialize(), "guard.stance");
    // Undoing gives the points back: 50 less the 1 for guard.stance.
    EXPECT_EQ(career.Spendable(), 49);
    // What was undone can be taken again.
    EXPECT_TRUE(Build::Take(&career, "guard.thrift"));
}

TEST(BuildTest, BuildIdFollowsTheTableNotThePlacements) {
    Career career = WithPoints(50);
    ASSERT_TRUE(Build::Take(&career, "guard.stance"));
    ASSERT_TRUE(Build::Take(&career, "momentum.edge"));
    const Build build = Build::Of(&career);
    // Guard.stance was taken first, but momentum comes before guard in the table. Two careers with
    // the same nodes therefore get the same build id.
    EXPECT_EQ(build.Serialize(), "momentum.edge+guard.stance");
    // Unlike the id, the node list keeps the order of placement.
    EXPECT_EQ(build.Nodes()[0]->Id, "guard.stance");
    EXPECT_EQ(Build::Parse(build.Serialize()).Serialize(), build.Serialize());
    EXPECT_EQ(Build().Serialize(), "");
    EXPECT_EQ(Build::Of(nullptr).Serialize(), "");

    struct Case {
        const char* Text;
        const char* Id;
    };
    // Parse trims spaces and tabs and drops empty pieces, unknown names and repeats. It does not
    // ask for prerequisites, so momentum.edge2 stands without momentum.edge.
    const Case cases[] = {
        {.Text = "", .Id = ""},
        {.Text = " guard.stance ++ nope +momentum.edge\t+guard.stance", .Id = "momentum.edge+guard.stance"},
        {.Text = "+", .Id = ""},
        {.Text = "momentum.edge2", .Id = "momentum.edge2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Build::Parse(c.Text).Serialize(), c.Id) << c.Text;
}

TEST(BuildTest, OfSkipsUnknownAndRepeatedPlacements) {
    const Career career = Career::Parse("assign momentum.edge 1\nassign nope 3\nassign momentum.edge 1\n");
    const Build build = Build::Of(&career);
    ASSERT_EQ(build.Nodes().size(), 1u);
    // The repeated placement is counted once, so the cost is 1 and not 2.
    EXPECT_EQ(build.Cost(), 1);
    EXPECT_TRUE(build.Has("momentum.edge"));
    EXPECT_TRUE(build.Has(SkillPath::Momentum, Rung::Root, 1));
    EXPECT_FALSE(build.Has(SkillPath::Momentum, Rung::Special, 2));
    EXPECT_EQ(build.RankOf(SkillPath::Momentum, Rung::Root), 1);
    // The rank is the highest one held on the rung, even when the first rank is missing; 0 means
    // that nothing on it is held.
    EXPECT_EQ(Build::Parse("guard.stance2").RankOf(SkillPath::Guard, Rung::Root), 2);
    EXPECT_EQ(build.RankOf(SkillPath::Guard, Rung::Root), 0);
}

// The plus left at the end is harmless because Parse drops empty pieces. As Parse skips the
// prerequisites, a test can hold one node by itself and see its effect alone.
Build Holding(std::initializer_list<const char*> ids) {
    std::string text;
    for (const char* id : ids) text += std::string(id) + "+";
    return Build::Parse(text);
}

TEST(BuildTest, ApplyingTheWholeMomentumPath) {
    std::string text;
    for (const Node* node : Skills::Of(SkillPath::Momentum)) text += node->Id + "+";
    const Build build = Build::Parse(text);
    const Ruleset base;
    const Ruleset rules = build.Apply(base);
    // Both ranks of edge add 10 to the usual 100.
    EXPECT_EQ(rules.AttackDamagePct, 120);
    // Index 0 is Attack; each affinity rank adds 25 to the even weight of 100.
    EXPECT_EQ(rules.SpawnWeightPct[0], 150);
    EXPECT_EQ(rules.PoolCapacityExtra[0], 20);
    EXPECT_EQ(rules.FinisherCost, 7);
    EXPECT_EQ(rules.FinisherDamagePct, 250);
    EXPECT_EQ(rules.BreakPushMs, 4000);
    EXPECT_EQ(rules.BreakVulnerablePct, 25);
    EXPECT_EQ(rules.Charges[0], Charge::Rampage);
    // The benefits sit at index 0, but this price falls on the Defense pool at index 1. The cut of
    // RestorePct to 75 below is the price of Rampage.
    EXPECT_EQ(rules.PoolCapacityExtra[1], -10);
    EXPECT_EQ(rules.RestorePct, 75);
    EXPECT_EQ(build.Charges(), 1);
    EXPECT_EQ(build.Cost(), Skills::PathCost);
}

TEST(BuildTest, PricesArePaidAfterEveryEffect) {
    // Rampage stands before essence.power2 in the table. A price paid while the nodes are walked
    // could be overwritten or taken from too low a value, so prices have to wait until the effects
    // are in.
    EXPECT_EQ(Holding({"momentum.rampage", "essence.power2"}).Apply().RestorePct, 150);
    EXPECT_EQ(Holding({"essence.ward", "momentum.power2"}).Apply().FinisherDamagePct, 225);
    // Two prices on the same pool add up, 10 from each node.
    EXPECT_EQ(Holding({"momentum.break", "mana.dispel"}).Apply().PoolCapacityExtra[1], -20);
    EXPECT_EQ(Holding({"momentum.edge2"}).Apply().AttackDamagePct, 110);
    // Edge adds 10 and the two prices take 20 together, so 100 becomes 90.
    EXPECT_EQ(Holding({"guard.riposte", "resonance.mend", "momentum.edge"}).Apply().AttackDamagePct, 90);
    // The second rank alone brings both the longer reach and the diagonal.
    const Ruleset reach = Holding({"resonance.reach2"}).Apply();
    EXPECT_EQ(reach.FirstMoveRange, 2);
    EXPECT_TRUE(reach.ReachDiagonal);
    EXPECT_EQ(Holding({"resonance.thrift", "resonance.thrift2"}).Apply().ReweaveCost, 7);
}

TEST(BuildTest, ApplyWorksOnACopy) {
    Ruleset base;
    // Values away from the defaults show that Apply adds to the rules it is given: 50 + 10 = 60
    // and 10 + 25 = 35. Starting from a default ruleset would give 110 and 125.
    base.AttackDamagePct = 50;
    base.SpawnWeightPct[4] = 10;
    const Ruleset rules = Holding({"momentum.edge", "resonance.affinity"}).Apply(base);
    EXPECT_EQ(rules.AttackDamagePct, 60);
    EXPECT_EQ(rules.SpawnWeightPct[4], 35);
    EXPECT_EQ(base.AttackDamagePct, 50);
    EXPECT_EQ(base.SpawnWeightPct[4], 10);
    // An empty build leaves the rules as they were.
    EXPECT_EQ(Build().Apply().AttackDamagePct, Ruleset().AttackDamagePct);
}

}  // namespace
}  // namespace Ombrel::Core
