/*
 * Pins how Answers::Resolve settles afflictions on small boards written as text, where an
 * affliction of level n asks for n + 2 stones. A pattern first meets the afflictions on its own
 * cells, then may spend its stones as a budget on afflictions elsewhere, earliest deadline first.
 * Resolve changes the board it is given and reports events, silenced cells, spent patterns and
 * damage in an Outcome, so the tests check both sides. Coordinates read (x,y), column first, and
 * ties are settled in board order, row by row from the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/answers.h"
#include "core/board_text.h"
#include "core/pattern_finder.h"
#include "tests/core/fixtures.h"

namespace Ombrel::Core {
namespace {

using Testing::Afflict;
using Testing::CellsText;

// Finds the patterns on the board as it stands before anything is answered, then lets Resolve
// change that same board; a test that needs the old cells has to copy them first. The cells in
// notPaying become the forge set, which is empty by default, so that no pattern stone is exempt
// from silence.
Answers::Outcome ResolveAll(Board& board, const Ruleset& rules, const std::vector<Coord>& notPaying = {}) {
    const std::vector<Pattern> patterns = PatternFinder::FindAll(board);
    CoordSet forge(board);
    for (Coord c : notPaying) forge.Add(c);
    return Answers::Resolve(board, rules, patterns, forge);
}

// ToList gives the cells in board order, so an expected text says which cells were silenced but
// not in what order that happened.
std::string SilencedText(const Answers::Outcome& outcome) {
    return CellsText(outcome.Silenced.ToList());
}

// The letter fills a pattern of three, kind and level set the affliction on its middle cell, and
// the fields from how onwards are what Resolve must report. For a threat of level 2 the three
// stones are 4 - 3 = 1 short, and the damage is min(2 x 1 x 2, 3 x 2 + 1) = 4.
struct DirectCase {
    const char* name;
    char letter;
    AfflictionKind kind;
    std::int32_t level;
    std::int32_t threatBonus;
    AnswerHow how;
    std::int32_t shortfall;
    std::int32_t damage;
    const char* silenced;
};

TEST(AnswersDirectTest, PatternOfThreeMeetsAfflictionOnItsMiddleCell) {
    const std::vector<DirectCase> cases{
        {.name = "threat matched",
         .letter = 'A',
         .kind = AfflictionKind::Threat,
         .level = 1,
         .threatBonus = 0,
         .how = AnswerHow::Matched,
         .shortfall = 0,
         .damage = 0,
         .silenced = "(0,0) (1,0) (2,0)"},
        {.name = "threat too strong",
         .letter = 'A',
         .kind = AfflictionKind::Threat,
         .level = 2,
         .threatBonus = 0,
         .how = AnswerHow::BrokenEarly,
         .shortfall = 1,
         .damage = 4,
         .silenced = "(0,0) (1,0) (2,0)"},
        // Damage is capped at 3 x level + 1: min(2 x 3 x 4, 13).
        {.name = "far too strong",
         .letter = 'A',
         .kind = AfflictionKind::Threat,
         .level = 4,
         .threatBonus = 0,
         .how = AnswerHow::BrokenEarly,
         .shortfall = 3,
         .damage = 13,
         .silenced = "(0,0) (1,0) (2,0)"},
        {.name = "guard bonus on a threat",
         .letter = 'S',
         .kind = AfflictionKind::Threat,
         .level = 2,
         .threatBonus = 1,
         .how = AnswerHow::Matched,
         .shortfall = 0,
         .damage = 0,
         .silenced = "(0,0) (1,0) (2,0)"},
        {.name = "no guard bonus on an arcane threat",
         .letter = 'S',
         .kind = AfflictionKind::ArcaneThreat,
         .level = 2,
         .threatBonus = 1,
         .how = AnswerHow::BrokenEarly,
         .shortfall = 1,
         .damage = 4,
         .silenced = "(0,0) (1,0) (2,0)"},
        {.name = "frost answered in place",
         .letter = 'M',
         .kind = AfflictionKind::Frozen,
         .level = 1,
         .threatBonus = 0,
         .how = AnswerHow::Matched,
         .shortfall = 0,
         .damage = 0,
         .silenced = "(0,0) (1,0) (2,0)"},
        // A level-0 affliction needs 2 stones: the answered cell and the first other go silent.
        {.name = "level zero",
         .letter = 'A',
         .kind = AfflictionKind::Threat,
         .level = 0,
         .threatBonus = 0,
         .how = AnswerHow::Matched,
         .shortfall = 0,
         .damage = 0,
         .silenced = "(0,0) (1,0)"},
        {.name = "rot too strong jumps",
         .letter = 'A',
         .kind = AfflictionKind::Infection,
         .level = 2,
         .threatBonus = 0,
         .how = AnswerHow::Jumped,
         .shortfall = 1,
         .damage = 0,
         .silenced = "(0,0) (1,0) (2,0)"},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces pick the initializer-list constructor, which gives five characters such as "A
        // A A".
        const std::string row{c.letter, ' ', c.letter, ' ', c.letter};
        // The second row holds only Vitality and Rune stones, which rot never takes, so the jump
        // in the last case has nowhere to land and the middle cell ends up clear in every case.
        Board board = BoardText::Parse(row + "\nR V R");
        Afflict(board, Coord(1, 0), c.kind, c.level, 4000);
        Ruleset rules;
        rules.ThreatAnswerBonus = c.threatBonus;
        Answers::Outcome outcome = ResolveAll(board, rules);
        // An ASSERT, since Events[0] is read next and would be out of range on an empty list. It
        // ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(outcome.Events.size(), 1u);
        const AnswerEvent& e = outcome.Events[0];
        EXPECT_EQ(e.At, Coord(1, 0));
        EXPECT_EQ(e.Kind, c.kind);
        EXPECT_EQ(e.Level, c.level);
        EXPECT_EQ(e.How, c.how);
        // RequiredStones leaves the bonus out: in the guard case it stays 2 + 2 = 4, and the three
        // Defense stones meet it as 3 + 1.
        EXPECT_EQ(e.RequiredStones, c.level + 2);
        EXPECT_EQ(e.Shortfall, c.shortfall);
        EXPECT_EQ(e.Damage, c.damage);
        EXPECT_EQ(outcome.DamageToPlayer, c.damage);
        EXPECT_EQ(SilencedText(outcome), c.silenced);
        EXPECT_FALSE(board.At(1, 0).IsStateful());
        // Answering on its own cell does not make a pattern spent; that is kept for answers from
        // afar.
        EXPECT_TRUE(outcome.Spent.empty());
    }
}

TEST(AnswersDirectTest, BigPatternSilencesOnlyWhatTheAnswerNeeds) {
    // Level 1 needs 3 stones: the threat cell, then the first two others in board order.
    Board board = BoardText::Parse("A A A A A\nS V S V S");
    Afflict(board, Coord(3, 0), AfflictionKind::Threat, 1, 4000);
    Answers::Outcome outcome = ResolveAll(board, Ruleset());
    // The threat cell stands last only because of board order; it is one of the three stones that
    // count. With three silenced, (2,0) and (4,0) are left alone.
    EXPECT_EQ(SilencedText(outcome), "(0,0) (1,0) (3,0)");

    // A forge cell is never silenced and costs nothing, so the silence moves on past it.
    Board forged = BoardText::Parse("A A A A A\nS V S V S");
    Afflict(forged, Coord(3, 0), AfflictionKind::Threat, 1, 4000);
    EXPECT_EQ(SilencedText(ResolveAll(forged, Ruleset(), {Coord(0, 0)})), "(1,0) (2,0) (3,0)");
}

// The row is Rune because that colour mends a hollow stone elsewhere on the board in
// RuneMendsTornCellsFreeAndHollowAtBaseCost. One that lies in the row itself stays hollow, with no
// event and no silence.
TEST(AnswersDirectTest, HollowStoneIsNotAnsweredInPlace) {
    Board board = BoardText::Parse("R R R\nA V A");
    Afflict(board, Coord(1, 0), AfflictionKind::Weaken, 0);
    Answers::Outcome outcome = ResolveAll(board, Ruleset());
    EXPECT_TRUE(outcome.Events.empty());
    EXPECT_TRUE(outcome.Silenced.Empty());
    EXPECT_TRUE(board.At(1, 0).Affliction.IsHollow());
}

TEST(AnswersJumpTest, StrongRotJumpsToNearestPlainStoneOneLevelWeaker) {
    // (3,0) and (2,1) are both two steps away; the first in board order wins. Vitality and Rune
    // stones and afflicted ones are never taken.
    Board board = BoardText::Parse(
        "A A A S\n"
        "V R S M\n"
        "S S V M");
    Afflict(board, Coord(1, 0), AfflictionKind::Corruption, 3, 0);
    Answers::Outcome outcome = ResolveAll(board, Ruleset());
    ASSERT_EQ(outcome.Events.size(), 1u);
    EXPECT_EQ(outcome.Events[0].How, AnswerHow::Jumped);
    // Level 3 needs 5 stones and the pattern has 3, so 2 are missing. The jump still lowers the
    // level by just one, from 3 to 2, whatever the shortfall.
    EXPECT_EQ(outcome.Events[0].Shortfall, 2);
    // Steps run along rows and columns, so the diagonal (2,1) is two away from (1,0), not one. The
    // Attack stones at (0,0) and (2,0) are nearer, but they belong to the answering pattern and
    // are passed over.
    EXPECT_EQ(outcome.Events[0].To, Coord(3, 0));
    EXPECT_EQ(board.At(3, 0).Affliction, Affliction(AfflictionKind::Corruption, 2, 0));
    // Only the affliction moves; the stone it lands on keeps its own type.
    EXPECT_EQ(board.At(3, 0).Type, StoneType::Defense);
    EXPECT_FALSE(board.At(1, 0).IsStateful());
    EXPECT_EQ(outcome.DamageToPlayer, 0);

    // With (3,0) already afflicted the tie goes to (2,1); the deadline and start travel along.
    Board busy = BoardText::Parse(
        "A A A S\n"
        "V R S M\n"
        "S S V M");
    Afflict(busy, Coord(3, 0), AfflictionKind::Frozen, 1);
    // Set directly to give the rot a start of 3000 as well as a deadline of 9000. Level 2 needs 4
    // stones, so the three are one short and the rot moves on at level 1.
    busy[Coord(1, 0)] = busy[Coord(1, 0)].With(Affliction(AfflictionKind::Infection, 2, 9000, 3000));
    outcome = ResolveAll(busy, Ruleset());
    EXPECT_EQ(outcome.Events[0].To, Coord(2, 1));
    EXPECT_EQ(busy.At(2, 1).Affliction, Affliction(AfflictionKind::Infection, 1, 9000, 3000));
}

TEST(AnswersJumpTest, WeakOrCorneredRotIsOnlyCleansed) {
    Board weak = BoardText::Parse("A A A S\nV R S M");
    Afflict(weak, Coord(1, 0), AfflictionKind::Infection, 1, 9000);
    Answers::Outcome outcome = ResolveAll(weak, Ruleset());
    // Level 1 needs 3 stones, which the pattern has: a match, not a jump.
    EXPECT_EQ(outcome.Events[0].How, AnswerHow::Matched);

    // Too strong to be matched, but every other stone is Vitality or Rune: nowhere to jump to.
    Board cornered = BoardText::Parse("V V V\nR V R");
    Afflict(cornered, Coord(1, 0), AfflictionKind::Corruption, 2, 0);
    outcome = ResolveAll(cornered, Ruleset());
    ASSERT_EQ(outcome.Events.size(), 1u);
    EXPECT_EQ(outcome.Events[0].How, AnswerHow::Jumped);
    // A To equal to At is how an event says that the rot found no new place. The loop below shows
    // that it is then gone rather than left where it was.
    EXPECT_EQ(outcome.Events[0].To, Coord(1, 0));
    for (Coord c : cornered.AllCoords()) EXPECT_FALSE(cornered[c].IsStateful()) << c.ToString();

    Board faint = BoardText::Parse("A A A S");
    Afflict(faint, Coord(0, 0), AfflictionKind::Infection, 1, 9000);
    // Jump is called directly because a pattern of three already matches level 1, so Resolve would
    // not get here. Nothing is excluded and plain stones lie right beside the rot, so only the
    // level holds it back: one weaker than 1 would be 0.
    EXPECT_EQ(Answers::Jump(faint, Coord(0, 0), faint.At(0, 0).Affliction, CoordSet(faint),
                            Answers::Outcome(faint)),
              Coord(0, 0));
    EXPECT_FALSE(faint.At(3, 0).IsStateful());
}

TEST(AnswersRemoteTest, EarliestDeadlineFirstWhileTheBudgetLasts) {
    Board board = BoardText::Parse(
        "V V V S\n"
        "S A M A\n"
        "A S A M");
    Afflict(board, Coord(3, 1), AfflictionKind::Infection, 1, 9000);
    Afflict(board, Coord(0, 2), AfflictionKind::Infection, 1, 7000);
    Answers::Outcome outcome = ResolveAll(board, Ruleset());
    // Three Vitality stones make a budget of 3. The rot at (0,2), due at 7000, costs 1 + 2 = 3 and
    // uses it up, so the one at (3,1), due at 9000, gets nothing although it comes first in board
    // order.
    ASSERT_EQ(outcome.Events.size(), 1u);
    EXPECT_EQ(outcome.Events[0].At, Coord(0, 2));
    EXPECT_EQ(outcome.Events[0].How, AnswerHow::Remote);
    EXPECT_EQ(outcome.Events[0].RequiredStones, 3);
    // An answer from afar silences the answered cell and none of the pattern's own stones; the
    // pattern is listed in Spent instead.
    EXPECT_EQ(SilencedText(outcome), "(0,2)");
    EXPECT_EQ(outcome.Spent.size(), 1u);
    // Searching again after Resolve still gives the same Vitality row, since the answer changed no
    // stone's type.
    EXPECT_TRUE(outcome.Spent.contains(PatternFinder::FindAll(board)[0]));
    EXPECT_TRUE(board.At(3, 1).IsStateful());
}

TEST(AnswersRemoteTest, RuneMendsTornCellsFreeAndHollowAtBaseCost) {
    Board board = BoardText::Parse(
        "R R R S\n"
        "S A . A\n"
        "A . A M");
    Afflict(board, Coord(0, 1), AfflictionKind::Weaken, 0, 200);
    // A torn cell is a void that still carries a stone type, and mending turns it back into a
    // plain stone of that type, as the check on (2,1) shows.
    board[Coord(2, 1)] = Cell::Void(StoneType::Vitality).With(Affliction(AfflictionKind::Void, 1, 100));
    board[Coord(1, 2)] = Cell::Void(StoneType::Arcane).With(Affliction(AfflictionKind::Void, 1, 300));
    Ruleset rules;
    rules.MendVoids = 1;
    Answers::Outcome outcome = ResolveAll(board, rules);
    // The free mend takes the first torn cell; the hollow stone (level 0) costs the base 3 and
    // ends the budget; the second torn cell waits.
    ASSERT_EQ(outcome.Events.size(), 2u);
    // The deadlines 100, 200 and 300 set the order. The second event shows that the free mend left
    // the row's budget for the hollow stone.
    EXPECT_EQ(outcome.Events[0].At, Coord(2, 1));
    EXPECT_EQ(outcome.Events[0].Kind, AfflictionKind::Void);
    EXPECT_EQ(outcome.Events[1].At, Coord(0, 1));
    EXPECT_EQ(outcome.Events[1].RequiredStones, 2);
    EXPECT_EQ(board.At(2, 1), Cell::Stone(StoneType::Vitality));
    EXPECT_EQ(board.At(0, 1), Cell::Stone(StoneType::Defense));
    EXPECT_TRUE(board.At(1, 2).IsVoid());
    EXPECT_TRUE(board.At(1, 2).IsStateful());
}

TEST(AnswersRemoteTest, ReachOfEachColour) {
    // Frost is reached only in place; Attack answers nothing from afar; torn cells only from afar.
    Board board = BoardText::Parse(
        "S S S A A A\n"
        "V M . M V R\n"
        "R V M R M V");
    Afflict(board, Coord(0, 1), AfflictionKind::Frozen, 1, 100);
    Afflict(board, Coord(1, 1), AfflictionKind::Threat, 3, 200);
    board[Coord(2, 1)] = Cell::Void(StoneType::Rune).With(Affliction(AfflictionKind::Void, 1, 50));
    Answers::Outcome outcome = ResolveAll(board, Ruleset());
    // No event also means an unchanged board, which is why the second call below can reuse it.
    ASSERT_EQ(outcome.Events.size(), 0u) << "the threat costs 5, beyond the budget of 3";
    Ruleset generous;
    // The bonus brings the Defense row to 3 + 2 = 5, just what the level-3 threat needs. The torn
    // cell and the frost are due earlier, at 50 and 100, but being out of reach they do not hold
    // the threat up.
    generous.ThreatAnswerBonus = 2;
    outcome = ResolveAll(board, generous);
    ASSERT_EQ(outcome.Events.size(), 1u);
    EXPECT_EQ(outcome.Events[0].At, Coord(1, 1));
    EXPECT_TRUE(board.At(0, 1).Affliction.IsFrozen());
    EXPECT_TRUE(board.At(2, 1).IsVoid());
}

TEST(AnswersTest, SeveralAfflictionsAnswerInPlaceFirstThenFromAfar) {
    Board board = BoardText::Parse(
        "A A A A A S\n"
        "S V M V S S\n"
        "V M S M V S\n"
        "R S V R M A");
    Afflict(board, Coord(3, 0), AfflictionKind::Threat, 1, 5000);        // in the Attack pattern
    Afflict(board, Coord(5, 1), AfflictionKind::Frozen, 1, 6000);        // in the Defense pattern
    Afflict(board, Coord(0, 1), AfflictionKind::Threat, 2, 3000);        // due first, but costs 4
    Afflict(board, Coord(2, 3), AfflictionKind::Threat, 1, 4000);        // costs 3: the Defense budget
    Afflict(board, Coord(1, 1), AfflictionKind::ArcaneThreat, 1, 1000);  // no Arcane pattern
    Afflict(board, Coord(3, 3), AfflictionKind::Frozen, 1, 1000);        // frost is never reached from afar
    const std::vector<Pattern> patterns = PatternFinder::FindAll(board);
    // Fixes the order of the patterns, since patterns[1] stands for the Defense column in the
    // check on Spent.
    ASSERT_EQ(Testing::PatternTexts(patterns),
              (std::vector<std::string>{"A: (0,0) (1,0) (2,0) (3,0) (4,0)", "S: (5,0) (5,1) (5,2)"}));
    CoordSet forge(board);
    // The forge cell lies in the Attack pattern but does not shift the silence here: the threat at
    // (3,0) needs two more stones, and (0,0) and (1,0) come before it.
    forge.Add(Coord(2, 0));

    Answers::Outcome outcome = Answers::Resolve(board, Ruleset(), patterns, forge);

    std::vector<std::pair<Coord, AnswerHow>> order;
    for (const AnswerEvent& e : outcome.Events) order.emplace_back(e.At, e.How);
    // The Defense column answers the frost with all three stones and still has its budget of 3 for
    // a remote answer. The threat at (0,1) is due before (2,3) but costs 4, so it is skipped and
    // the search goes on instead of stopping.
    EXPECT_EQ(order, (std::vector<std::pair<Coord, AnswerHow>>{{Coord(3, 0), AnswerHow::Matched},
                                                               {Coord(5, 1), AnswerHow::Matched},
                                                               {Coord(2, 3), AnswerHow::Remote}}));
    EXPECT_EQ(SilencedText(outcome), "(0,0) (1,0) (3,0) (5,0) (5,1) (5,2) (2,3)");
    // The Attack pattern is missing because it answered only on its own cell.
    EXPECT_EQ(outcome.Spent, (std::set<Pattern>{patterns[1]}));
    EXPECT_EQ(outcome.DamageToPlayer, 0);
    for (Coord c : {Coord(3, 0), Coord(5, 1), Coord(2, 3)})
        EXPECT_FALSE(board[c].IsStateful()) << c.ToString();
    for (Coord c : {Coord(0, 1), Coord(1, 1), Coord(3, 3)})
        EXPECT_TRUE(board[c].IsStateful()) << c.ToString();
}

}  // namespace
}  // namespace Ombrel::Core
