#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/affliction.h"
#include "core/board.h"
#include "core/board_session.h"
#include "core/pattern.h"
#include "core/swap_patterns.h"

namespace Ombrel::Core {

// How a played run ended.
enum class RunEnd : std::int32_t { Won = 0, Lost = 1, Stuck = 2, Timeout = 3 };

// The summary of one headless run.
struct RunResult {
    RunEnd End = RunEnd::Won;
    std::int32_t Ticks = 0;
    std::int32_t Weaves = 0;
    std::int32_t Moves = 0;
    std::int32_t DamageDealt = 0;
    std::int32_t MinPlayerHp = 0;
    std::int32_t BossHpLeft = 0;
    std::int32_t Escalation = 0;
    std::int32_t Waves = 0;
    std::int32_t Score = 0;
    std::string Cause;
    std::int32_t LostToDetonation = 0;
    std::int32_t LostToRot = 0;
    std::int32_t Drained = 0;
    std::int32_t LostToAnswers = 0;
    std::int32_t MostFrozen = 0;
    std::int32_t MostVoids = 0;
    std::int32_t MostHollow = 0;
    std::int32_t MostRot = 0;
    std::int32_t Braces = 0;
    std::int32_t Restores = 0;
    std::int32_t Reweaves = 0;
    std::int32_t Finishers = 0;
};

// An automatic player: picks the best-scoring move by fixed weights and decides which pool to
// spend. It changes the session only through the session's own operations, so all it does is
// logged and replays. Its move scores and health threshold are the rules' only floating point.
class HeuristicPlayer {
  public:
    // A move the player would make.
    struct Move {
        Coord From;
        Coord To;
    };

    // How the player plays: its reaction time, moves per weave, when it heals, reweaves and answers a drain,
    // and when it gives up.
    std::int32_t ReactionMs = 900;
    std::int32_t MovesPerWeave = 3;
    float RestoreBelow = 0.45f;
    std::int32_t ReweaveWithinMs = 2500;
    std::int32_t DrainWithinMs = 3000;
    std::int32_t TimeoutMs = 600000;
    // The tick the pool decision measures against.
    std::int32_t Now = 0;

    // One decision of the bot's rule: spend the wanted pool plainly; else move while the weave
    // holds fewer than MovesPerWeave moves; else (or when no move is left in an open weave) end it.
    struct Decision {
        enum class Act { Wait, Spend, Move, EndWeave };
        Act What = Act::Wait;
        StoneType Pool = StoneType::Attack;
        Core::HeuristicPlayer::Move Move;
    };
    Decision Decide(const BoardSession& session) const;

    // The best move now; none when no move would be accepted.
    std::optional<Move> NextMove(const BoardSession& session) const { return BestMove(session); }
    // Whether to spend a pool now, and which.
    std::optional<StoneType> WantsPool(const BoardSession& session) const;

    // A whole headless run; sets Now as it goes.
    RunResult Play(std::int32_t stage, std::uint64_t seed);
    RunResult Play(BoardSession& session);

    // The move the player would make now; none when no move is accepted.
    std::optional<Move> BestMove(const BoardSession& session) const;
    // How much the player values the patterns a move makes on a board.
    static float Score(const Board& board, const BoardSession& session, std::span<const Pattern> patterns,
                       const std::optional<Affliction>& urgent);
    // The affliction whose clock runs out first (afflictions without a clock last); ties to board order.
    static std::optional<Affliction> MostUrgent(const Board& board);

  private:
    // Reused by every search, so judging a move allocates nothing; no decision depends on what it held.
    mutable SwapPatterns _swapPatterns;
};

}  // namespace Ombrel::Core
