/*
 * Plays small written-out boards through the resolver and checks payouts, bursts, falls, refills,
 * cascades and random draws. A board is parsed from text and Bound and Fused fill a WeaveState
 * from it while its stones still stand. Then a single step or the whole of Resolve runs and
 * changes the board in place. Generators are copied before the call, so a test can repeat the
 * expected draws and compare the final states, which makes one draw too many or too few fail.
 * Coordinates are column first, then row, with row 0 at the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_generator.h"
#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "core/resolver.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::Afflict;
using Testing::CellsText;

// The bound pattern through a cell, as the weave would hold it.
BoundPattern Bound(const Board& board, Coord through, Coord forgeAt, bool canForge = true,
                   BurstAxis axis = BurstAxis::Row) {
    // The board is searched as it is now, so this must run before anything resolves. More than one
    // pattern through the cell is reported as a failure, and with none at(0) throws, which ends
    // the test.
    const std::vector<Pattern> found = PatternFinder::FindContaining(board, std::vector<Coord>{through});
    EXPECT_EQ(found.size(), 1u) << "no single pattern through " << through.ToString();
    return BoundPattern{found.at(0), forgeAt, canForge, axis};
}

ChargedFusion Fused(const Board& board, Coord anchor, Coord partner) {
    // The two cells must hold specials that have a recipe together, because the result of the
    // lookup is dereferenced at once.
    return ChargedFusion{anchor, partner, *SpecialEffects::FindRecipe(board[anchor], board[partner])};
}

// Takes the generator by value, so the caller's copy does not move. One NextInt(5) per stone is
// what a refill draws while the spawn weights are even.
std::vector<StoneType> UniformDraws(Rng rng, std::size_t n) {
    std::vector<StoneType> types;
    for (std::size_t i = 0; i < n; ++i)
        types.push_back(StoneTypes::All[static_cast<std::size_t>(rng.NextInt(5))]);
    return types;
}

// Count is the number of stones and weight what they are worth: a plain stone weighs 1, tier 2
// weighs 3 and tier 3 weighs 4 on the boards below.
PayoutEntry Entry(StoneType type, std::int32_t count, std::int32_t weight, std::int32_t pool,
                  std::int32_t damage, bool answered = false) {
    return PayoutEntry{type, count, weight, pool, damage, answered};
}

std::string FallsText(const std::vector<Fall>& falls) {
    std::string out;
    // Keeps the falls in the order they were recorded, so the comparisons check the order as well
    // as the moves.
    for (const Fall& f : falls) out += (out.empty() ? "" : " ") + f.From.ToString() + ">" + f.To.ToString();
    return out;
}

// Seeds whose refills make no cascade on their fixtures, so the woven step's figures are the whole result.
constexpr std::uint64_t QuietSeed = 1;

// An Attack row of five through a tier-2 column special; the forge cell is the plain stone at (3,2).
constexpr const char* WovenBoard =
    "S V M R S V\n"
    "V M S V R M\n"
    "A A A2c A A S\n"
    "M S V M S R\n"
    "R V S R M V\n"
    "S M R S V M";

TEST(WovenStepTest, ForgesPaysBurstsClearsFallsAndRefills) {
    Board board = BoardText::Parse(WovenBoard);
    // The frozen stone stands in the column that the tier-2 special will burst, so the test can
    // show that it is spared.
    Afflict(board, Coord(2, 4), AfflictionKind::Frozen, 1, 900);
    WeaveState weave;
    weave.Bound.push_back(Bound(board, Coord(3, 2), Coord(3, 2)));
    Rng refill = Rng::ForStream(11, RngStream::Refill);
    // Copied before the call, because the resolver moves refill on; the expected stones and the
    // final state are both worked out from this copy.
    const Rng start = refill;

    // The final 0 is the extra tier for forged Attack specials.
    Resolver::WovenStep woven = Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, 0);
    const ResolutionStep& step = woven.Step;

    EXPECT_EQ(step.Kind, StepKind::Weave);
    EXPECT_EQ(step.Index, 0);
    EXPECT_EQ(woven.FusedTierSum, 0);
    ASSERT_EQ(step.Forged.size(), 1u);
    // The fields are cell, type, tier, axis, pattern size, inherited rot and hollow. A pattern of
    // five makes tier 1.
    EXPECT_EQ(step.Forged[0],
              (ForgedSpecial{Coord(3, 2), StoneType::Attack, 1, BurstAxis::Row, 5, 0, false}));

    // The forge cell neither pays nor clears; the tier-2 special weighs 3.
    ASSERT_EQ(step.Patterns.size(), 1u);
    ASSERT_EQ(step.Detonations.size(), 1u);
    const Detonation& burst = step.Detonations[0];
    EXPECT_EQ(burst.Kind, DetonationKind::LineBurst);
    EXPECT_EQ(burst.Anchor, Coord(2, 2));
    EXPECT_EQ(burst.Tier, 2);
    EXPECT_EQ(burst.Type, StoneType::Attack);
    EXPECT_TRUE(burst.RecipeName.empty());
    // The frozen stone survives the blast.
    EXPECT_EQ(CellsText(burst.Cleared), "(2,0) (2,1) (2,3) (2,5)");

    // Attack pays for four stones, three plain ones and the special that weighs 3, so 6 go to the
    // pool and 6 to damage. The other four entries are the single stones the burst took from
    // column 2.
    EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{
                                Entry(StoneType::Attack, 4, 6, 6, 6),
                                Entry(StoneType::Defense, 1, 1, 1, 0),
                                Entry(StoneType::Vitality, 1, 1, 1, 0),
                                Entry(StoneType::Arcane, 1, 1, 1, 0),
                                Entry(StoneType::Rune, 1, 1, 1, 0),
                            }));
    // The first five figures are the pools in type order and the last is the damage.
    EXPECT_EQ(step.Totals, (PayoutTotals{6, 1, 1, 1, 1, 6}));
    // Pattern and burst cells form one list, row by row from the top. The forge cell (3,2) is
    // missing from it because the new special stands there.
    EXPECT_EQ(CellsText(step.Cleared), "(2,0) (2,1) (0,2) (1,2) (2,2) (4,2) (2,3) (2,5)");
    EXPECT_TRUE(step.Answers.empty());

    // Columns go from left to right and each from the bottom up, so a stone moves into a cell that
    // is already free. Column 3 is absent since its special never left a gap, and in column 2 the
    // frozen stone drops one row.
    EXPECT_EQ(FallsText(step.Falls),
              "(0,1)>(0,2) (0,0)>(0,1) (1,1)>(1,2) (1,0)>(1,1) (2,4)>(2,5) (4,1)>(4,2) (4,0)>(4,1)");
    // Refill walks column by column, each from the top: one draw per cell.
    const std::vector<Coord> refilled{Coord(0, 0), Coord(1, 0), Coord(2, 0), Coord(2, 1),
                                      Coord(2, 2), Coord(2, 3), Coord(2, 4), Coord(4, 0)};
    // The last figure of a spawn counts down from the top of its column, so the five new stones in
    // column 2 get 1 to 5.
    const std::vector<std::int32_t> heights{1, 1, 1, 2, 3, 4, 5, 1};
    const std::vector<StoneType> types = UniformDraws(start, refilled.size());
    ASSERT_EQ(step.Spawns.size(), refilled.size());
    for (std::size_t i = 0; i < refilled.size(); ++i) {
        EXPECT_EQ(step.Spawns[i], (Spawn{refilled[i], types[i], heights[i]})) << i;
        EXPECT_EQ(board[refilled[i]], Cell::Stone(types[i]));
    }
    // Eight refilled cells must cost exactly eight draws with bound 5; forging, bursting and
    // falling may not touch this generator.
    EXPECT_EQ(refill.State(), Testing::AfterDraws(start, std::vector<std::int32_t>(8, 5)).State());

    EXPECT_EQ(board.At(3, 2), Cell::Special(StoneType::Attack, 1, BurstAxis::Row));
    // The frozen stone keeps its level and its 900 while it falls.
    EXPECT_EQ(board.At(2, 5),
              Cell::Stone(StoneType::Defense).With(Affliction(AfflictionKind::Frozen, 1, 900)));
    EXPECT_EQ(board.At(0, 2), Cell::Stone(StoneType::Vitality));
    EXPECT_EQ(board.At(0, 1), Cell::Stone(StoneType::Defense));
}

TEST(WovenStepTest, ForgeCells) {
    // Two patterns forging at one cell: only the first forges, and the cell pays for neither.
    {
        Board board = BoardText::Parse(
            "A A A A A\n"
            "V M V M V\n"
            "S S S S S\n"
            "M V M V M");
        WeaveState weave;
        weave.Bound.push_back(Bound(board, Coord(0, 0), Coord(2, 0), true, BurstAxis::Column));
        // The forge cell lies outside this pattern's own row, which lets the two patterns ask for
        // the same cell.
        weave.Bound.push_back(Bound(board, Coord(0, 2), Coord(2, 0)));
        Rng refill(1, 1);
        const ResolutionStep step = Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, 0).Step;
        ASSERT_EQ(step.Forged.size(), 1u);
        EXPECT_EQ(step.Forged[0],
                  (ForgedSpecial{Coord(2, 0), StoneType::Attack, 1, BurstAxis::Column, 5, 0, false}));
        // Attack pays for four of its five stones because (2,0) holds the special. The Defense row
        // does not contain that cell and pays for all five.
        EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{Entry(StoneType::Attack, 4, 4, 4, 4),
                                                          Entry(StoneType::Defense, 5, 5, 5, 0)}));
        // The special fell one row with its column when the Defense row went.
        EXPECT_EQ(board.At(2, 1), Cell::Special(StoneType::Attack, 1, BurstAxis::Column));
    }
    // A tier-2 special on the forge cell pays, detonates and is cleared before the new special lands.
    {
        Board board = BoardText::Parse(
            "S V M R S\n"
            "A A A2 A A\n"
            "V S V S V");
        WeaveState weave;
        weave.Bound.push_back(Bound(board, Coord(2, 1), Coord(2, 1)));
        Rng refill(1, 1);
        const ResolutionStep step = Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, 0).Step;
        ASSERT_EQ(step.Detonations.size(), 1u);
        EXPECT_EQ(step.Detonations[0].Kind, DetonationKind::LineBurst);
        // The special bursts along its row, and the whole row is already in the pattern, so the
        // burst adds no cells of its own.
        EXPECT_TRUE(step.Detonations[0].Cleared.empty());
        // Here the forge cell does pay: four plain stones and the tier-2 special make 4 + 3 = 7.
        EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{Entry(StoneType::Attack, 5, 7, 7, 7)}));
        EXPECT_EQ(CellsText(step.Cleared), "(0,1) (1,1) (2,1) (3,1) (4,1)");
        // The new special holds its column up: only the other columns fall.
        EXPECT_EQ(board.At(2, 1), Cell::Special(StoneType::Attack, 1, BurstAxis::Row));
        EXPECT_EQ(FallsText(step.Falls), "(0,0)>(0,1) (1,0)>(1,1) (3,0)>(3,1) (4,0)>(4,1)");
    }
}

// One row of a single letter and what the special forged from it should look like; the last three
// fields are the expected results.
struct ForgeCase {
    const char* name;
    char letter;
    int size;
    std::int32_t attackTierBonus;
    AfflictionKind kind;  // put on cells (0,1) and (1,1) at levels 1 and 2, or on the forge cell when Weaken
    std::int32_t tier;
    std::int32_t inheritedRot;
    bool hollow;
};

TEST(WovenStepTest, ForgedTierRotAndHollow) {
    // Five stones forge tier 1 and six forge tier 2. The Attack bonus adds one tier, but the row
    // of eight still ends at 4, and the bonus leaves a Defense row alone.
    const std::vector<ForgeCase> cases{
        {.name = "plain five",
         .letter = 'A',
         .size = 5,
         .attackTierBonus = 0,
         .kind = AfflictionKind::None,
         .tier = 1,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "six forges tier 2",
         .letter = 'S',
         .size = 6,
         .attackTierBonus = 0,
         .kind = AfflictionKind::None,
         .tier = 2,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "rampage raises attack",
         .letter = 'A',
         .size = 5,
         .attackTierBonus = 1,
         .kind = AfflictionKind::None,
         .tier = 2,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "rampage stops at the cap",
         .letter = 'A',
         .size = 8,
         .attackTierBonus = 1,
         .kind = AfflictionKind::None,
         .tier = 4,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "rampage is for attack only",
         .letter = 'S',
         .size = 5,
         .attackTierBonus = 1,
         .kind = AfflictionKind::None,
         .tier = 1,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "corruption passes on its worst",
         .letter = 'A',
         .size = 5,
         .attackTierBonus = 0,
         .kind = AfflictionKind::Corruption,
         .tier = 1,
         .inheritedRot = 2,
         .hollow = false},
        {.name = "infection passes on nothing",
         .letter = 'A',
         .size = 5,
         .attackTierBonus = 0,
         .kind = AfflictionKind::Infection,
         .tier = 1,
         .inheritedRot = 0,
         .hollow = false},
        {.name = "hollow forge cell",
         .letter = 'M',
         .size = 5,
         .attackTierBonus = 0,
         .kind = AfflictionKind::Weaken,
         .tier = 1,
         .inheritedRot = 0,
         .hollow = true},
    };
    for (const ForgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row;
        // The cells after the pattern alternate between V and R, so the pattern has exactly the
        // size the case asks for.
        for (int x = 0; x < 8; ++x)
            row += std::string(x ? " " : "") + (x < c.size ? c.letter : (x % 2 ? 'R' : 'V'));
        Board board = BoardText::Parse("S V S V S V S V\n" + row + "\nV S V S V S V S");
        const Coord forgeAt(2, 1);
        if (c.kind == AfflictionKind::Weaken) {
            Afflict(board, forgeAt, AfflictionKind::Weaken, 0, 0);
        } else if (c.kind != AfflictionKind::None) {
            // The higher level goes on the first cell, so taking the last level seen would give 1
            // and not the worst, 2.
            Afflict(board, Coord(0, 1), c.kind, 2, 0);
            Afflict(board, Coord(1, 1), c.kind, 1, 0);
        }
        WeaveState weave;
        weave.Bound.push_back(Bound(board, forgeAt, forgeAt));
        Rng refill(2, 2);
        const ResolutionStep step =
            Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, c.attackTierBonus).Step;
        ASSERT_EQ(step.Forged.size(), 1u);
        EXPECT_EQ(step.Forged[0].Tier, c.tier);
        EXPECT_EQ(step.Forged[0].InheritedRot, c.inheritedRot);
        EXPECT_EQ(step.Forged[0].Hollow, c.hollow);
        EXPECT_EQ(step.Forged[0].FromPatternSize, c.size);
        // Nothing beneath the row is cleared, so the special can be read where it was forged.
        const Cell special = board[forgeAt];
        EXPECT_EQ(special.Tier, c.tier);
        // Inherited rot is reported on the ForgedSpecial alone: in the corruption case the cell
        // itself carries no affliction. A hollow forge cell, however, passes that state to the new
        // special.
        EXPECT_EQ(special.Affliction, c.hollow ? Affliction::Hollow : Affliction::None);
    }
}

TEST(WovenStepTest, OverlappingBlastsPayOnceByTheFirst) {
    Board board = BoardText::Parse(
        "V M S R\n"
        "S A3 A2c A\n"
        "R V M S\n"
        "M S V M");
    WeaveState weave;
    // The pattern may not forge, so all three of its stones pay and clear.
    weave.Bound.push_back(Bound(board, Coord(1, 1), Coord(1, 1), false));
    Rng refill(3, 3);
    const ResolutionStep step = Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, 0).Step;
    ASSERT_EQ(step.Detonations.size(), 2u);
    EXPECT_EQ(step.Detonations[0].Kind, DetonationKind::Explosion);
    EXPECT_EQ(CellsText(step.Detonations[0].Cleared), "(0,0) (1,0) (2,0) (0,1) (0,2) (1,2) (2,2)");
    EXPECT_EQ(step.Detonations[1].Kind, DetonationKind::LineBurst);
    // The column burst would also reach (2,0) and (2,2), but the explosion took them first, which
    // leaves one stone.
    EXPECT_EQ(CellsText(step.Detonations[1].Cleared), "(2,3)");
    // Attack weighs 4 + 3 + 1 = 8. Arcane splits its weight between pool and damage, so 2 become 1
    // and 1, while a single Rune stone goes to the pool alone. Total damage is therefore 8 + 1 =
    // 9.
    EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{
                                Entry(StoneType::Attack, 3, 8, 8, 8),
                                Entry(StoneType::Defense, 2, 2, 2, 0),
                                Entry(StoneType::Vitality, 3, 3, 3, 0),
                                Entry(StoneType::Arcane, 2, 2, 1, 1),
                                Entry(StoneType::Rune, 1, 1, 1, 0),
                            }));
    EXPECT_EQ(step.Totals, (PayoutTotals{8, 2, 3, 1, 1, 9}));
}

TEST(WovenStepTest, SilencedAndSpentPatternsClearWithoutPay) {
    Board board = BoardText::Parse(
        "V V V S R\n"
        "M A A A S\n"
        "S R S M V");
    Afflict(board, Coord(2, 1), AfflictionKind::Threat, 2, 3000);     // breaks the Attack row early
    Afflict(board, Coord(3, 2), AfflictionKind::Infection, 1, 5000);  // the Vitality row answers it remotely
    WeaveState weave;
    weave.Bound.push_back(Bound(board, Coord(0, 0), Coord(0, 0), false));
    weave.Bound.push_back(Bound(board, Coord(1, 1), Coord(1, 1), false));
    Rng refill(4, 4);
    const ResolutionStep step = Resolver::ResolveWovenStep(board, Ruleset(), weave, refill, 0).Step;
    EXPECT_EQ(step.Patterns.size(), 2u);
    // The silenced Attack row has no entry at all; the spent Vitality row's entry adds nothing.
    EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{Entry(StoneType::Vitality, 3, 3, 3, 0, true)}));
    // The Vitality stones went into the answer, so their entry is listed but must not reach the
    // totals.
    EXPECT_EQ(step.Totals, PayoutTotals{});
    EXPECT_EQ(CellsText(step.Cleared), "(0,0) (1,0) (2,0) (1,1) (2,1) (3,1)");
    ASSERT_EQ(step.Answers.size(), 2u);
    EXPECT_EQ(step.Answers[0].How, AnswerHow::BrokenEarly);
    EXPECT_EQ(step.Answers[1].How, AnswerHow::Remote);
    // Breaking the threat early costs the player 4, although the pattern clears.
    EXPECT_EQ(step.DamageToPlayer, 4);
    // The infected stone was answered from a distance, so it stays on the board and just loses its
    // affliction.
    EXPECT_FALSE(board.At(3, 2).IsStateful());
}

TEST(CascadeStepTest, SpecialsDetonateOnlyWhenTheRulesSaySo) {
    for (bool detonate : {true, false}) {
        SCOPED_TRACE(detonate);
        Board board = BoardText::Parse(
            "S V M R\n"
            "A A3 A S\n"
            "V S V M");
        Ruleset rules;
        rules.SpecialsDetonateInCascades = detonate;
        Rng refill(5, 5);
        // The index is passed in as 7 to show that it is copied into the step and not counted
        // there.
        const ResolutionStep step =
            Resolver::ResolveCascadeStep(board, rules, PatternFinder::FindAll(board), 7, refill);
        EXPECT_EQ(step.Kind, StepKind::Cascade);
        EXPECT_EQ(step.Index, 7);
        EXPECT_TRUE(step.Forged.empty());
        // The special's weight is paid with or without a blast: 1 + 4 + 1 = 6.
        EXPECT_EQ(step.Payouts.front(), Entry(StoneType::Attack, 3, 6, 6, 6));
        if (detonate) {
            ASSERT_EQ(step.Detonations.size(), 1u);
            // The explosion takes the three cells above and the three below the pattern, which
            // makes nine with the pattern itself.
            EXPECT_EQ(step.Cleared.size(), 9u);
        } else {
            EXPECT_TRUE(step.Detonations.empty());
            EXPECT_EQ(CellsText(step.Cleared), "(0,1) (1,1) (2,1)");
            EXPECT_EQ(step.Payouts.size(), 1u);
        }
    }
}

TEST(SettleTest, StonesFallPastVoidsAndTheRefillCountsDownEachColumn) {
    Board board = BoardText::Parse(
        "A _ S\n"
        ". V _\n"
        "_ _ .\n"
        "M _ _");
    Afflict(board, Coord(1, 1), AfflictionKind::Infection, 1, 800);
    // SettleBoard writes its falls and spawns into this step, so it starts empty.
    ResolutionStep step;
    Rng refill = Rng::ForStream(9, RngStream::Refill);
    const Rng start = refill;
    Resolver::SettleBoard(board, Ruleset(), step, refill);
    EXPECT_EQ(FallsText(step.Falls), "(0,0)>(0,2) (1,1)>(1,3) (2,0)>(2,3)");
    // Voids are fixed: stones pass them, but the voids themselves keep their cells and get no
    // refill.
    EXPECT_TRUE(board.At(0, 1).IsVoid());
    EXPECT_TRUE(board.At(2, 2).IsVoid());
    // The infected stone fell two rows and kept its level and remaining time.
    EXPECT_EQ(board.At(1, 3).Affliction, Affliction(AfflictionKind::Infection, 1, 800));
    const std::vector<StoneType> types = UniformDraws(start, 6);
    // The figures count from the top of each column although the holes below were made by falling
    // stones. Six open cells take six draws, column by column.
    EXPECT_EQ(step.Spawns, (std::vector<Spawn>{{Coord(0, 0), types[0], 1},
                                               {Coord(1, 0), types[1], 1},
                                               {Coord(1, 1), types[2], 2},
                                               {Coord(1, 2), types[3], 3},
                                               {Coord(2, 0), types[4], 1},
                                               {Coord(2, 1), types[5], 2}}));
    EXPECT_EQ(refill.State(), Testing::AfterDraws(start, std::vector<std::int32_t>(6, 5)).State());
}

TEST(SettleTest, GravityKeepsSettledStonesAndStacksTheRestBetweenVoids) {
    // One column, top to bottom: stone, void, stone, hole, stone, void.
    Board board = BoardText::Parse("A\n.\nS\n_\nV\n.");
    std::vector<Fall> falls;
    Resolver::ApplyGravity(board, falls);
    // The bottom stone stays (no fall); the two above it drop past the void into the free slots.
    EXPECT_EQ(FallsText(falls), "(0,2)>(0,3) (0,0)>(0,2)");
    // Gravity alone does not refill, so the freed top cell stays a hole and the voids are still at
    // rows 1 and 5.
    EXPECT_EQ(BoardText::Format(board), "_\n.\nA\nS\nV\n.");
}

constexpr const char* FusionBoard =
    "S V M R S V\n"
    "V M S V R M\n"
    "M R A2 S2c V R\n"
    "R S V M S V\n"
    "S V R S M R\n"
    "V M S R V M";

TEST(ResolveTest, FusionAloneFiresItsRecipeAndScalesTheTotals) {
    Board board = BoardText::Parse(FusionBoard);
    // The threat sits at the end of the row that the fusion will clear, to check that stones with
    // a state are spared by it.
    Afflict(board, Coord(5, 2), AfflictionKind::Threat, 1, 2500);
    WeaveState weave;
    weave.Fusions.push_back(Fused(board, Coord(2, 2), Coord(3, 2)));
    // Refill and reshuffle have separate streams, so re-forming a board cannot shift the stones
    // that later refills would draw.
    Rng refill = Rng::ForStream(QuietSeed, RngStream::Refill);
    Rng reshuffle = Rng::ForStream(QuietSeed, RngStream::Reshuffle);
    const ResolutionResult result =
        Resolver::Resolve(board, Ruleset(), weave, WeaveEndReason::Timer, refill, reshuffle, 0);

    EXPECT_EQ(result.Reason, WeaveEndReason::Timer);
    const ResolutionStep& step = result.Steps.at(0);
    EXPECT_TRUE(step.Patterns.empty());
    EXPECT_TRUE(step.Forged.empty());
    ASSERT_EQ(step.Detonations.size(), 1u);
    const Detonation& fired = step.Detonations[0];
    EXPECT_EQ(fired.Kind, DetonationKind::Recipe);
    EXPECT_EQ(fired.RecipeName, "Cross Burst");
    EXPECT_EQ(fired.Anchor, Coord(2, 2));
    // The tiers of the two specials are added, 2 + 2, and the burst stands at the anchor while
    // carrying the partner's type.
    EXPECT_EQ(fired.Tier, 4);
    EXPECT_EQ(fired.Type, StoneType::Defense);
    // The threatened stone at the row's end survives.
    EXPECT_EQ(CellsText(fired.Cleared), "(2,0) (2,1) (0,2) (1,2) (2,2) (3,2) (4,2) (2,3) (2,4) (2,5)");
    // Ten stones clear. Defense is one tier-2 special and two plain stones, 3 + 1 + 1 = 5. Arcane
    // and Rune each weigh 2 and split into 1 for the pool and 1 for damage, which brings the
    // damage to 3 + 1 + 1 = 5.
    EXPECT_EQ(step.Payouts, (std::vector<PayoutEntry>{
                                Entry(StoneType::Attack, 1, 3, 3, 3),
                                Entry(StoneType::Defense, 3, 5, 5, 0),
                                Entry(StoneType::Vitality, 2, 2, 2, 0),
                                Entry(StoneType::Arcane, 2, 2, 1, 1),
                                Entry(StoneType::Rune, 2, 2, 1, 1),
                            }));
    EXPECT_EQ(step.Totals, (PayoutTotals{3, 5, 2, 1, 1, 5}));

    ASSERT_EQ(result.CascadeCount(), 0);
    EXPECT_EQ(result.PatternCount(), 0);
    // Each fused tier adds 10 to the base of 100, and four tiers were fused.
    EXPECT_EQ(result.MultiplierPct, 140);
    EXPECT_EQ(result.RawTotals, (PayoutTotals{3, 5, 2, 1, 1, 5}));
    // Scaling rounds to the nearest whole: 3 gives 4.2 and becomes 4, 2 gives 2.8 and becomes 3,
    // and 5 gives exactly 7.
    EXPECT_EQ(result.Totals, (PayoutTotals{4, 7, 3, 1, 1, 7}));
    EXPECT_TRUE(board.At(5, 2).IsStateful());
}

TEST(ResolveTest, EachFusedTierAddsTenPercent) {
    Board board = BoardText::Parse(
        "V1 M2 S V R\n"
        "S V R A2 S2\n"
        "R S V M V");
    WeaveState weave;
    weave.Fusions.push_back(Fused(board, Coord(0, 0), Coord(1, 0)));  // Detonator, tiers 1 + 2
    // The anchor is the right-hand special here, so a fusion may point to the left.
    weave.Fusions.push_back(Fused(board, Coord(4, 1), Coord(3, 1)));  // Cross Burst, tiers 2 + 2
    Rng refill(6, 6);
    Rng reshuffle(7, 7);
    const ResolutionResult result =
        Resolver::Resolve(board, Ruleset(), weave, WeaveEndReason::Voluntary, refill, reshuffle, 0);
    // The fusions count together: 1 + 2 and 2 + 2 make seven tiers, so 100 + 70.
    EXPECT_EQ(result.MultiplierPct, 170);
    EXPECT_EQ(result.Totals, result.RawTotals.Scaled(170));
    ASSERT_EQ(result.Steps[0].Detonations.size(), 2u);
    EXPECT_EQ(result.Steps[0].Detonations[0].RecipeName, "Detonator");
    EXPECT_EQ(result.Steps[0].Detonations[1].RecipeName, "Cross Burst");

    Ruleset flat;
    flat.FusionPerTierPct = 0;
    // Resolve changed the first board, so the same text is parsed again. The weave can be reused
    // because it refers to cells that hold the same stones as before.
    Board again = BoardText::Parse(
        "V1 M2 S V R\n"
        "S V R A2 S2\n"
        "R S V M V");
    Rng refill2(6, 6);
    Rng reshuffle2(7, 7);
    const ResolutionResult unscaled =
        Resolver::Resolve(again, flat, weave, WeaveEndReason::Voluntary, refill2, reshuffle2, 0);
    // With nothing added per tier the multiplier stays at 100 however many tiers are fused, and
    // the totals equal the raw ones.
    EXPECT_EQ(unscaled.MultiplierPct, 100);
    EXPECT_EQ(unscaled.Totals, unscaled.RawTotals);
}

TEST(ResolveTest, CascadesStopAfterTheSixtyFourth) {
    // Only Attack spawns, so every refill of the top row makes the same pattern again.
    Board board = BoardText::Parse(
        "A A A S\n"
        "S V S V\n"
        "V S V M\n"
        "M M S M");
    Ruleset rules;
    rules.SpawnWeightPct = {100, 0, 0, 0, 0};
    WeaveState weave;
    weave.Bound.push_back(Bound(board, Coord(0, 0), Coord(0, 0), false));
    Rng refill(8, 8);
    const Rng refillStart = refill;
    Rng reshuffle(9, 9);
    const Rng reshuffleStart = reshuffle;
    const ResolutionResult result =
        Resolver::Resolve(board, rules, weave, WeaveEndReason::ClosingMove, refill, reshuffle, 0);

    // The woven step comes first and the limit applies to the cascades after it, so 1 + 64 steps.
    ASSERT_EQ(result.Steps.size(), 65u);
    EXPECT_EQ(result.CascadeCount(), 64);
    EXPECT_EQ(result.PatternCount(), 65);
    for (std::size_t n = 1; n < result.Steps.size(); ++n) {
        EXPECT_EQ(result.Steps[n].Kind, StepKind::Cascade);
        EXPECT_EQ(result.Steps[n].Index, static_cast<std::int32_t>(n));
    }
    // The last refill's pattern is left for the next weave.
    EXPECT_TRUE(PatternFinder::HasAnyPattern(board));
    // All 65 steps clear three plain Attack stones, which makes 195 for both pool and damage.
    EXPECT_EQ(result.RawTotals, (PayoutTotals{195, 0, 0, 0, 0, 195}));
    EXPECT_EQ(result.Totals, result.RawTotals);
    // With weights set, the bound of a draw is their sum, here 100, and not the 5 of an even draw.
    EXPECT_EQ(refill.State(),
              Testing::AfterDraws(refillStart, std::vector<std::int32_t>(65 * 3, 100)).State());
    EXPECT_FALSE(result.BoardReformed);
    // An unchanged state proves that no reshuffle round was tried.
    EXPECT_EQ(reshuffle.State(), reshuffleStart.State());
}

struct ReformCase {
    const char* board;
    std::uint64_t seed;
    bool arranged;  // whether some round finds a board with no pattern and a weavable swap
};

TEST(ResolveTest, DeadBoardIsReformedFromTheReshuffleStream) {
    // With these seeds the refill of the top row leaves each board without a weavable swap. The 3 x 2
    // board then holds no three stones of a type, so every round fails and the 64th stands.
    const std::vector<ReformCase> cases{{.board = "A A A V\nS V S M", .seed = 2, .arranged = true},
                                        {.board = "A A A\nS V S", .seed = 2, .arranged = false}};
    for (const ReformCase& c : cases) {
        SCOPED_TRACE(c.board);
        Board board = BoardText::Parse(c.board);
        WeaveState weave;
        weave.Bound.push_back(Bound(board, Coord(0, 0), Coord(0, 0), false));
        Rng refill = Rng::ForStream(c.seed, RngStream::Refill);
        Rng reshuffle = Rng::ForStream(c.seed, RngStream::Reshuffle);
        const Rng reshuffleStart = reshuffle;
        std::vector<StoneType> dealt;
        // Collects the stones that will outlast the step, which are all except the three at the
        // start of the top row. The spawned stones are added after the call, so together they are
        // what the reshuffle had to work with.
        for (Coord at : board.AllCoords())
            if (at.Y > 0 || at.X >= 3) dealt.push_back(board[at].Type);

        const ResolutionResult result =
            Resolver::Resolve(board, Ruleset(), weave, WeaveEndReason::Timer, refill, reshuffle, 0);

        ASSERT_EQ(result.CascadeCount(), 0);
        EXPECT_TRUE(result.BoardReformed);
        EXPECT_EQ(!PatternFinder::HasAnyPattern(board) && BoardGenerator::HasWeavableMove(board, Ruleset()),
                  c.arranged)
            << BoardText::Format(board);
        // The re-form only moved the refilled board's stones about, in whole rounds of one draw per stone but
        // one.
        for (const Spawn& spawn : result.Steps[0].Spawns) dealt.push_back(spawn.Type);
        std::vector<StoneType> now;
        for (Coord at : board.AllCoords()) now.push_back(board[at].Type);
        // Position no longer matters after a reshuffle, so both lists are sorted and compared as
        // collections.
        std::sort(dealt.begin(), dealt.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, dealt);
        std::vector<std::int32_t> bounds;
        // One round draws with bounds from the number of stones down to 2, so the board of eight
        // needs seven draws.
        for (auto b = static_cast<std::int32_t>(now.size()); b >= 2; --b) bounds.push_back(b);
        Rng round = reshuffleStart;
        int rounds = 0;
        // Plays whole rounds from the starting state until it meets the resolver's state. A
        // resolver that stopped in the middle of a round would not be met, and the check below
        // would fail after 64 tries.
        while (round.State() != reshuffle.State() && rounds < 64) {
            round = Testing::AfterDraws(round, bounds);
            ++rounds;
        }
        EXPECT_EQ(round.State(), reshuffle.State());
        // A board that could be arranged must be found before the limit; the other one uses up all
        // 64 rounds.
        if (c.arranged)
            EXPECT_LT(rounds, 64);
        else
            EXPECT_EQ(rounds, 64);
    }
}

constexpr const char* HealingBoard =
    "V V V V V S\n"
    "S M S M S M\n"
    "V V V V V M\n"
    "M S M S M S\n"
    "R A R A R A";

TEST(ResolveTest, HealingRoundsEachVitalityEntryDown) {
    Board board = BoardText::Parse(HealingBoard);
    Ruleset rules;
    rules.SalveStonesPerHealth = 3;
    WeaveState weave;
    weave.Bound.push_back(Bound(board, Coord(0, 0), Coord(0, 0), false));
    weave.Bound.push_back(Bound(board, Coord(0, 2), Coord(0, 2), false));
    Rng refill = Rng::ForStream(QuietSeed, RngStream::Refill);
    Rng reshuffle = Rng::ForStream(QuietSeed, RngStream::Reshuffle);
    const ResolutionResult result =
        Resolver::Resolve(board, rules, weave, WeaveEndReason::Timer, refill, reshuffle, 0);
    ASSERT_EQ(result.CascadeCount(), 0);
    // Each row of five heals 5 / 3 = 1, so 2 in all. Adding the rows first would give 10 / 3 = 3.
    EXPECT_EQ(result.Healing, 2);
    // Healing takes nothing away from the pool: all ten Vitality stones are still paid in.
    EXPECT_EQ(result.RawTotals, (PayoutTotals{0, 0, 10, 0, 0, 0}));

    // Without the salve nothing heals.
    Board plain = BoardText::Parse(HealingBoard);
    Rng refill2 = Rng::ForStream(QuietSeed, RngStream::Refill);
    EXPECT_EQ(
        Resolver::Resolve(plain, Ruleset(), weave, WeaveEndReason::Timer, refill2, reshuffle, 0).Healing, 0);
}

TEST(ResolveTest, BusyWeaveDrawsInStepOrderAndReplaysToThisBoard) {
    // Patterns, a threat, a forged special, a tier-2 burst, a Shockwave fusion and six cascades.
    Board board = BoardText::Parse(
        "S V M R V S\n"
        "V M S V R S\n"
        "A A A2c A A S\n"
        "M S V M S R\n"
        "R V S R M V\n"
        "M2 R3 R S V M");
    Afflict(board, Coord(1, 2), AfflictionKind::Threat, 1, 5000);
    WeaveState weave;
    weave.Bound.push_back(Bound(board, Coord(3, 2), Coord(3, 2)));
    // This pattern is the column of three Defense stones at the right edge, and it may not forge.
    weave.Bound.push_back(Bound(board, Coord(5, 0), Coord(5, 0), false, BurstAxis::Column));
    weave.Fusions.push_back(Fused(board, Coord(0, 5), Coord(1, 5)));
    Rng refill = Rng::ForStream(3, RngStream::Refill);
    const Rng refillStart = refill;
    Rng reshuffle = Rng::ForStream(3, RngStream::Reshuffle);
    const Rng reshuffleStart = reshuffle;

    const ResolutionResult result =
        Resolver::Resolve(board, Ruleset(), weave, WeaveEndReason::Timer, refill, reshuffle, 0);

    // Every step's refill draws straight on from the one before.
    std::vector<StoneType> spawned;
    // Strings the spawns of all steps together, because one unbroken run of draws must explain
    // them in step order. A step that started from its own copy of the generator would repeat
    // earlier stones.
    for (const ResolutionStep& step : result.Steps)
        for (const Spawn& spawn : step.Spawns) spawned.push_back(spawn.Type);
    EXPECT_EQ(spawned, UniformDraws(refillStart, spawned.size()));
    EXPECT_EQ(refill.State(),
              Testing::AfterDraws(refillStart, std::vector<std::int32_t>(spawned.size(), 5)).State());
    EXPECT_EQ(reshuffle.State(), reshuffleStart.State());

    // Pinned, so that a stored run replays to the same board on every platform.
    EXPECT_EQ(result.CascadeCount(), 6);
    EXPECT_EQ(result.PatternCount(), 13);
    // The fusion joins tiers 2 and 3, so 100 + 5 × 10.
    EXPECT_EQ(result.MultiplierPct, 150);
    EXPECT_FALSE(result.BoardReformed);
    EXPECT_EQ(result.RawTotals, (PayoutTotals{16, 9, 7, 7, 10, 25}));
    // Halves round up: 9 × 1.5 = 13.5 becomes 14, and 25 × 1.5 = 37.5 becomes 38.
    EXPECT_EQ(result.Totals, (PayoutTotals{24, 14, 11, 11, 15, 38}));
    PayoutTotals sum;
    for (const ResolutionStep& step : result.Steps) sum.Add(step.Totals);
    // The steps keep unscaled figures and the multiplier is applied once to their sum, so rounding
    // happens one time and not per step.
    EXPECT_EQ(sum, result.RawTotals);
    EXPECT_EQ(BoardText::Format(board),
              "V M M V V R\n"
              "V M V S V M\n"
              "M S A V S M\n"
              "S V S V S R\n"
              "V M R S R S\n"
              "M S M M S R");
}

TEST(RefillDrawTest, WeightsLeanTheDraw) {
    // Leans is false for even weights, for weights that are all zero, and for a list that does not
    // have five entries. One weight that differs is enough to make it true.
    EXPECT_FALSE(Resolver::Leans(Ruleset().SpawnWeightPct));
    EXPECT_FALSE(Resolver::Leans(std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(Resolver::Leans(std::vector<std::int32_t>{100, 0, 0, 0}));
    EXPECT_TRUE(Resolver::Leans(std::vector<std::int32_t>{100, 100, 100, 100, 0}));

    Rng rng(10, 10);
    for (int i = 0; i < 500; ++i) {
        // The last weight is 0, so Rune must not come up in 500 draws.
        EXPECT_NE(Resolver::Draw(rng, std::vector<std::int32_t>{100, 100, 100, 100, 0}), StoneType::Rune);
        // Negative weights count as nothing.
        EXPECT_EQ(Resolver::Draw(rng, std::vector<std::int32_t>{-50, 0, 70, 0, 0}), StoneType::Vitality);
    }
    // With nothing to weigh, the draw is uniform: one NextInt(5).
    Rng uniform(11, 11);
    // A copy from before the draw predicts the stone, and comparing the states afterwards shows
    // that a single number was taken.
    Rng probe = uniform;
    EXPECT_EQ(Resolver::Draw(uniform, std::vector<std::int32_t>{0, 0, 0, 0, 0}),
              StoneTypes::All[static_cast<std::size_t>(probe.NextInt(5))]);
    EXPECT_EQ(uniform.State(), probe.State());
    // Weights whose sum passes the generator's 32-bit bound are held at it rather than wrapped.
    Rng huge(13, 13);
    // The first weight alone equals the limit, so any roll below the limit falls to Attack. A sum
    // that wrapped would be negative and could not serve as a bound.
    EXPECT_EQ(Resolver::Draw(huge, std::vector<std::int32_t>{INT32_MAX, INT32_MAX, 0, 0, 0}),
              StoneType::Attack);
    // A weighted draw takes NextInt of the total and walks the types in order.
    Rng weighted(12, 12);
    Rng check = weighted;
    // The bound is 100 + 50 + 100 = 250. Rolls of 0 to 99 mean Attack, 100 to 149 Vitality and 150
    // to 249 Rune, while the two types with weight 0 cover no rolls.
    const std::int32_t a = check.NextInt(250);
    EXPECT_EQ(Resolver::Draw(weighted, std::vector<std::int32_t>{100, 0, 50, 0, 100}),
              a < 100 ? StoneType::Attack : (a < 150 ? StoneType::Vitality : StoneType::Rune));
}

}  // namespace
}  // namespace Ombrel::Core
