/*
 * Checks the automatic player on small boards written as text, where the right choice can be
 * worked out by hand. Most tests parse a board, put afflictions on some cells, start a session
 * from it and ask for one judgement: a move, a score, the most urgent affliction, a pool to use or
 * the next act. Others let Play run a session to its end and compare the result. Pools, health and
 * the player's clock are set directly, so that a rule can be tested right at its limit.
 */
#include <gtest/gtest.h>

#include "core/board_session.h"
#include "core/board_text.h"
#include "core/boss_script.h"
#include "core/heuristic_player.h"
#include "core/pattern_finder.h"

namespace Ombrel::Core {
namespace {

// Each type stands at most twice, so no swap can ever make a pattern.
constexpr const char* DeadBoard =
    "A S V\n"
    "M R A\n"
    "V S M";

// Dragging (0,0) right and dragging (0,3) right make the same column of three Attack stones.
constexpr const char* TwinMoves =
    "A S V M\n"
    "S A R V\n"
    "V A M S\n"
    "A M S R";

// The encounter begins at tick 0, so ticks and deadlines in the tests using this count from the
// start of the fight. Play needs the encounter: without one it ends at once with a timeout.
BoardSession WithBoss(const char* text) {
    BoardSession session = BoardSession::StartWith(BoardText::Parse(text), 1, Ruleset());
    session.BeginEncounter(BossScript::TheReader(), 0);
    return session;
}

TEST(HeuristicPlayerTest, NoMoveAndNoWeaveIsStuck) {
    BoardSession session = WithBoss(DeadBoard);
    HeuristicPlayer player;
    EXPECT_FALSE(player.NextMove(session));
    const RunResult result = player.Play(session);
    EXPECT_EQ(result.End, RunEnd::Stuck);
    // One reaction passes before the player finds that it has nothing to do, so a stuck run still
    // costs ReactionMs and not zero ticks.
    EXPECT_EQ(result.Ticks, player.ReactionMs);
    EXPECT_EQ(result.Moves, 0);
    EXPECT_EQ(result.MinPlayerHp, 30);
}

TEST(HeuristicPlayerTest, PlayWithoutEncounterTimesOutAtOnce) {
    BoardSession session = BoardSession::StartWith(BoardText::Parse(DeadBoard), 1, Ruleset());
    HeuristicPlayer player;
    const RunResult result = player.Play(session);
    EXPECT_EQ(result.End, RunEnd::Timeout);
    EXPECT_EQ(result.Ticks, 0);
    // With no encounter there is no health to sample, so the running minimum keeps its starting
    // value, the largest 32-bit number.
    EXPECT_EQ(result.MinPlayerHp, INT32_MAX);
    EXPECT_TRUE(session.Log().Commands().empty());
}

TEST(HeuristicPlayerTest, EqualScoresGoToTheFirstFoundMove) {
    // The stone met first in board order wins over every later candidate of equal score.
    BoardSession session = BoardSession::StartWith(BoardText::Parse(TwinMoves), 1, Ruleset());
    HeuristicPlayer player;
    const auto move = player.NextMove(session);
    // ASSERT ends the test here when no move was found, since the lines below dereference the
    // result.
    ASSERT_TRUE(move);
    EXPECT_EQ(move->From, Coord(0, 0));
    EXPECT_EQ(move->To, Coord(1, 0));
}

// Each board holds one row through the threatened cell (0,0). Four stones pay for the level-2
// threat and score 4 + 12; three are one short and score 3 - 8; five score their size, 3 more for
// the longer row, and the same 12.
TEST(HeuristicPlayerTest, ScoresAnswersAndShortfalls) {
    struct Case {
        const char* board;
        float expected;
    };
    // A level-2 threat on (0,0) needs a pattern of four.
    const Case cases[] = {
        {.board = "A A A A\nS V M R\nV M R S", .expected = 4 + 12},
        {.board = "A A A S\nS V M R\nV M R S", .expected = 3 - 8},
        {.board = "A A A A A\nS V M R V\nV M R S M", .expected = 5 + 3 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Board board = BoardText::Parse(c.board);
        // With returns the cell that carries the affliction, so the result has to be written back
        // to the board.
        board[Coord(0, 0)] = board[Coord(0, 0)].With(Affliction(AfflictionKind::Threat, 2, 5000));
        BoardSession session = BoardSession::StartWith(board, 1, Ruleset());
        const std::vector<Pattern> patterns = PatternFinder::FindAll(board);
        // An exact comparison of floats works because the expected scores are small whole numbers:
        // 16, -5 and 20.
        EXPECT_EQ(HeuristicPlayer::Score(board, session, patterns, HeuristicPlayer::MostUrgent(board)),
                  c.expected);
    }
}

// The Weaken on (3,1) comes first in board order but has no deadline, so the Threat on (3,2) is
// the urgent one. The row of three S stones does not touch it and still earns the bonus for its
// type.
TEST(HeuristicPlayerTest, UrgentAfflictionAddsForItsAnsweringType) {
    Board board = BoardText::Parse("S S S V\nA V M R\nV M R A");
    board[Coord(3, 2)] = board[Coord(3, 2)].With(Affliction(AfflictionKind::Threat, 1, 4000));
    board[Coord(3, 1)] = board[Coord(3, 1)].With(Affliction(AfflictionKind::Weaken, 0, 0));
    BoardSession session = BoardSession::StartWith(board, 1, Ruleset());
    const auto urgent = HeuristicPlayer::MostUrgent(board);
    ASSERT_TRUE(urgent);
    EXPECT_EQ(urgent->Kind, AfflictionKind::Threat);
    // A Defense pattern of three reaches the threat's needed three: + 14.
    const std::vector<Pattern> patterns = PatternFinder::FindAll(board);
    EXPECT_EQ(HeuristicPlayer::Score(board, session, patterns, urgent), 3 + 14);
}

// Frozen stands first on the board but has no clock, so it loses to both others. These share the
// deadline 9000, and the tie goes to (2,1), because row 1 is read before row 2 although its column
// is higher.
TEST(HeuristicPlayerTest, MostUrgentPrefersClocksThenBoardOrder) {
    Board board = BoardText::Parse("A S V\nM R A\nV S M");
    board[Coord(0, 0)] = board[Coord(0, 0)].With(Affliction(AfflictionKind::Frozen, 0, 0));
    board[Coord(2, 1)] = board[Coord(2, 1)].With(Affliction(AfflictionKind::Infection, 1, 9000));
    board[Coord(1, 2)] = board[Coord(1, 2)].With(Affliction(AfflictionKind::ArcaneThreat, 1, 9000));
    EXPECT_EQ(HeuristicPlayer::MostUrgent(board)->Kind, AfflictionKind::Infection);
    EXPECT_FALSE(HeuristicPlayer::MostUrgent(BoardText::Parse(DeadBoard)));
}

TEST(HeuristicPlayerTest, RestoreIsWantedAtTheThreshold) {
    // 0.45 x 30 = 13.5: health 13 wants Restore, 14 does not.
    for (auto [hp, wanted] : {std::pair{13, true}, std::pair{14, false}}) {
        BoardSession session = WithBoss(DeadBoard);
        // The hit brings health from 30 down to the tested value: 17 damage leaves 13, 16 leaves
        // 14. The essence is the same in both rounds, so health alone decides.
        session.HitPlayer(0, 30 - hp);
        session.Totals.Essence = 12;
        HeuristicPlayer player;
        const auto type = player.WantsPool(session);
        EXPECT_EQ(type == std::optional<StoneType>(StoneType::Vitality), wanted) << hp;
    }
}

TEST(HeuristicPlayerTest, PoolOrderForThreats) {
    Board board = BoardText::Parse(DeadBoard);
    board[Coord(1, 1)] = board[Coord(1, 1)].With(Affliction(AfflictionKind::Threat, 1, 9000));
    BoardSession session = BoardSession::StartWith(board, 1, Ruleset());
    session.BeginEncounter(BossScript::TheReader(), 0);
    HeuristicPlayer player;
    EXPECT_FALSE(player.WantsPool(session));
    // Guard gets twice the 12 of the other pools, so that the change to Attack after one use comes
    // from the armed block and not from an empty pool.
    session.Totals.Guard = 24;
    session.Totals.Resonance = 12;
    session.Totals.Momentum = 12;
    EXPECT_EQ(player.WantsPool(session), StoneType::Defense);
    ASSERT_TRUE(session.UsePool(0, StoneType::Defense, false).Used);
    // A block is armed: the threat no longer calls for Brace; it is far off, so no Reweave either.
    EXPECT_EQ(player.WantsPool(session), StoneType::Attack);
    // The clock is set by hand to test the edge: 2500 ms before the deadline at 9000 the player
    // turns to Rune, while at 2501 ms it still prefers Attack.
    player.Now = 9000 - 2500;
    EXPECT_EQ(player.WantsPool(session), StoneType::Rune);
    player.Now = 9000 - 2501;
    EXPECT_EQ(player.WantsPool(session), StoneType::Attack);
}

TEST(HeuristicPlayerTest, DecideFollowsTheBotsRule) {
    BoardSession session = BoardSession::StartWith(BoardText::Parse(TwinMoves), 1, Ruleset());
    HeuristicPlayer player;
    // With a limit of one move per weave, the first accepted move already uses up the allowance,
    // and the next decision has to be to end the weave.
    player.MovesPerWeave = 1;
    HeuristicPlayer::Decision decision = player.Decide(session);
    ASSERT_EQ(decision.What, HeuristicPlayer::Decision::Act::Move);
    // Decide only names the act; the test submits the move itself to bring the session into the
    // weaving state.
    session.Submit(0, decision.Move.From, decision.Move.To);
    ASSERT_TRUE(session.Weave().IsWeaving());
    EXPECT_EQ(player.Decide(session).What, HeuristicPlayer::Decision::Act::EndWeave);
    BoardSession stuck = BoardSession::StartWith(BoardText::Parse(DeadBoard), 1, Ruleset());
    EXPECT_EQ(player.Decide(stuck).What, HeuristicPlayer::Decision::Act::Wait);
}

TEST(HeuristicPlayerTest, WholeRunIsRepeatable) {
    HeuristicPlayer player;
    player.TimeoutMs = 60000;
    const RunResult a = player.Play(1, 42);
    // The second run starts from a copy of the player that has already played, so anything the
    // first run left in it must not change the result.
    const RunResult b = HeuristicPlayer(player).Play(1, 42);
    // Two empty runs would be equal as well; asking for at least one move gives the comparisons
    // below their worth.
    EXPECT_GT(a.Moves, 0);
    EXPECT_EQ(a.Moves, b.Moves);
    EXPECT_EQ(a.Ticks, b.Ticks);
    EXPECT_EQ(a.DamageDealt, b.DamageDealt);
    EXPECT_EQ(a.Cause, b.Cause);
}

}  // namespace
}  // namespace Ombrel::Core
