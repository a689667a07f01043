#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/board_session.h"
#include "core/board_text.h"
#include "core/hint_finder.h"
#include "core/progression/echo.h"

namespace Ombrel::Core {
namespace {

// One thing the player (or the game on the player's behalf) did at a tick.
struct Input {
    enum class Kind { Move, End, Pool, Charge, Thaw };
    std::int32_t Tick = 0;
    Kind What = Kind::Move;
    Coord From;
    Coord To;
    StoneType Type = StoneType::Attack;
    // Thaw: when play resumed; Tick is then when the session was last run.
    std::int32_t Until = 0;
};

Ruleset RunRules() {
    Ruleset rules;
    rules.Charges = {Charge::Rampage, Charge::Shieldstorm, Charge::Bloodlust, Charge::Shock,
                     Charge::Stillness};
    rules.BreakPushMs = 4000;
    rules.WardPct = 50;
    rules.DispelCount = 1;
    rules.SalveStonesPerHealth = 3;
    // Small pools fill often, so the charges are fired too.
    rules.PoolCapacity = 16;
    return rules;
}

constexpr std::uint64_t Seed = 0x5EED0F0B5E55ULL;
constexpr std::int32_t Stage = 5;

// The run's start as the director makes it: the first boss at tick 0, then the stages up to the chosen one.
BoardSession Begin() {
    BoardSession session = BoardSession::Start(Seed, RunRules());
    session.BeginEncounter(BossScript::Stage(1), 0);
    for (std::int32_t stage = 2; stage <= Stage; ++stage) session.NextStage(BossScript::Stage(stage), 0);
    return session;
}

struct Played {
    bool Animates = false;  // the director animates the move while the clock runs on unwatched
    bool Resolved = false;  // a resolution's playback follows, after which the director thaws
};

Played Issue(BoardSession& session, const Input& input) {
    switch (input.What) {
        case Input::Kind::Move:
            return {true, session.Submit(input.Tick, input.From, input.To).Resolution.has_value()};
        case Input::Kind::End:
            return {false, session.EndWeave(input.Tick).Resolution.has_value()};
        case Input::Kind::Pool:
            session.UsePool(input.Tick, input.Type, false);
            break;
        case Input::Kind::Charge:
            session.UsePool(input.Tick, input.Type, true);
            break;
        case Input::Kind::Thaw:
            session.Thaw(input.Until);
            break;
    }
    return {};
}

// A plain seeded player: weaves up to three moves, now and then spends a pool, ends a weave early,
// drags a bound stone or off the board, or comes back from a pause.
class Bot {
  public:
    std::optional<Input> Decide(BoardSession& session, std::int32_t tick) {
        Input input;
        input.Tick = tick;
        const std::uint32_t roll = _rng() % 100;
        for (StoneType type : StoneTypes::All) {
            if (roll < 40 && session.Totals.Pool(type) >= session.Rules().CapacityOf(type)) {
                input.What = Input::Kind::Charge;
                input.Type = type;
                return input;
            }
            if (roll < 8 && session.Totals.Pool(type) >= session.Rules().CostOf(type)) {
                input.What = Input::Kind::Pool;
                input.Type = type;
                return input;
            }
        }
        const WeaveState& weave = session.Weave();
        if (weave.IsWeaving()) {
            if (roll < 12) {
                input.What = Input::Kind::End;
                return input;
            }
            if (roll < 20) {
                input.From = *weave.BoundCells.begin();
                input.To = roll < 16 ? input.From.Offset(0, 1) : Coord(-1, input.From.Y);
                return input;
            }
            if (roll < 35 || weave.MoveCount >= 3) return Closing(session, input);
        }
        HintFinder::Find(&session, _hints);
        if (_hints.empty()) return std::nullopt;
        input.From = _hints[_rng() % _hints.size()];
        for (Coord offset : Coord::MoveOffsets) {
            input.To = input.From.Offset(offset.X, offset.Y);
            if (session.Preview(input.From, input.To) == MoveVerdict::Accepted) return input;
        }
        return std::nullopt;
    }

  private:
    // A swap that makes no pattern, which closes the open weave with the swap made.
    std::optional<Input> Closing(BoardSession& session, Input input) {
        const Board& board = session.Board();
        for (int attempt = 0; attempt < 20; ++attempt) {
            input.From =
                Coord(static_cast<std::int32_t>(_rng() % static_cast<std::uint32_t>(board.Width())),
                      static_cast<std::int32_t>(_rng() % static_cast<std::uint32_t>(board.Height())));
            const Coord offset = Coord::MoveOffsets[_rng() % Coord::MoveOffsets.size()];
            input.To = input.From.Offset(offset.X, offset.Y);
            if (session.Preview(input.From, input.To) == MoveVerdict::ClosingMove) return input;
        }
        return std::nullopt;
    }

    std::mt19937 _rng{20261226};
    std::vector<Coord> _hints;
};

struct RunRecord {
    std::vector<Input> Inputs;
    std::int32_t EndTick = 0;
};

// Drives the session the way the director does: an Advance every frame of 16 or 17 ms, a decision
// every so many frames; while a move animates the clock runs on without the session, and after a
// resolution's playback (board time stands still) play resumes with a thaw.
RunRecord PlayByFrames(BoardSession& session) {
    RunRecord run;
    Bot bot;
    std::mt19937 jitter(7);
    std::int32_t tick = 0;
    std::int32_t nextDecision = 300;
    std::int32_t animatingUntil = 0;
    bool thawAfter = false;
    const auto thaw = [&] {
        Input input;
        input.Tick = session.Clock();
        input.What = Input::Kind::Thaw;
        input.Until = tick;
        run.Inputs.push_back(input);
        Issue(session, input);
    };
    while (tick < 100000 && !session.Encounter()->Over()) {
        tick += 16 + static_cast<std::int32_t>(jitter() % 2);
        if (tick < animatingUntil) continue;
        if (thawAfter) {
            thaw();
            thawAfter = false;
        }
        if (session.Advance(tick)) thaw();
        if (tick < nextDecision) continue;
        nextDecision = tick + 120 + static_cast<std::int32_t>(jitter() % 400);
        if (std::optional<Input> input = bot.Decide(session, tick)) {
            run.Inputs.push_back(*input);
            const Played played = Issue(session, *input);
            if (played.Animates) animatingUntil = tick + 300 + static_cast<std::int32_t>(jitter() % 700);
            if (played.Resolved && played.Animates) thawAfter = true;
            if (played.Resolved && !played.Animates) thaw();
        }
    }
    run.EndTick = tick;
    session.Log().Touch(tick);
    return run;
}

void ExpectSameRun(const BoardSession& a, const BoardSession& b) {
    EXPECT_EQ(Echo::Fingerprint(a.Board(), a.Totals, a.WeaveCount()),
              Echo::Fingerprint(b.Board(), b.Totals, b.WeaveCount()));
    // The board itself, afflictions and their clocks included.
    EXPECT_EQ(a.Board(), b.Board());
    EXPECT_EQ(a.Totals, b.Totals);
    EXPECT_EQ(a.WeaveCount(), b.WeaveCount());
    EXPECT_EQ(a.Weave().IsWeaving(), b.Weave().IsWeaving());
    EXPECT_EQ(a.Weave().DeadlineTick, b.Weave().DeadlineTick);
    ASSERT_NE(a.Encounter(), nullptr);
    ASSERT_NE(b.Encounter(), nullptr);
    EXPECT_EQ(a.Encounter()->BossHp(), b.Encounter()->BossHp());
    EXPECT_EQ(a.Encounter()->PlayerHp(), b.Encounter()->PlayerHp());
    EXPECT_EQ(a.Encounter()->Escalation(), b.Encounter()->Escalation());
    EXPECT_EQ(a.Encounter()->Waves(), b.Encounter()->Waves());
    EXPECT_EQ(a.Encounter()->NextStepTick(), b.Encounter()->NextStepTick());
    EXPECT_EQ(a.Encounter()->StepsLanded(), b.Encounter()->StepsLanded());
    ASSERT_EQ(a.BossEvents.size(), b.BossEvents.size());
    for (std::size_t i = 0; i < a.BossEvents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.BossEvents[i], b.BossEvents[i]);
    }
}

TEST(BoardSessionReplayTest, FramesCommandsAndTheEchoGiveOneRun) {
    BoardSession framed = Begin();
    const RunRecord run = PlayByFrames(framed);
    // The run must have exercised what makes replays hard.
    const auto count = [&](EncounterEventKind kind) {
        return std::count_if(framed.BossEvents.begin(), framed.BossEvents.end(),
                             [kind](const EncounterEvent& e) { return e.Kind == kind; });
    };
    const auto logged = [&](CommandKind kind) {
        return std::count_if(framed.Log().Commands().begin(), framed.Log().Commands().end(),
                             [kind](const Command& c) { return c.Kind == kind; });
    };
    EXPECT_GT(framed.WeaveCount(), 10);
    EXPECT_GT(count(EncounterEventKind::Placed), 5);
    EXPECT_GT(count(EncounterEventKind::Tell), 3);
    EXPECT_GT(logged(CommandKind::Charge), 0);
    EXPECT_GT(logged(CommandKind::Thaw), 0);
    EXPECT_GT(logged(CommandKind::EndWeave), 0);

    // (a) One advance per input, straight to its tick.
    BoardSession stepped = Begin();
    for (const Input& input : run.Inputs) {
        stepped.Advance(input.Tick);
        Issue(stepped, input);
    }
    stepped.Advance(run.EndTick);
    stepped.Log().Touch(run.EndTick);
    ExpectSameRun(framed, stepped);
    EXPECT_EQ(stepped.Log().Serialize(), framed.Log().Serialize());

    // (b) The echo of the framed run, read back and played through a plain loop over its commands.
    const CommandLog echo = CommandLog::Parse(framed.Log().Serialize());
    BoardSession replayed = BoardSession::Start(echo.Seed(), RunRules());
    if (echo.WithBoss) replayed.BeginEncounter(BossScript::Stage(echo.StartingStage), 0);
    for (const Command& command : echo.Commands()) {
        replayed.Advance(command.Tick);
        replayed.Apply(command);
    }
    replayed.Advance(echo.EndTick());
    replayed.Log().Touch(echo.EndTick());
    ExpectSameRun(framed, replayed);
    EXPECT_EQ(replayed.Log().Serialize(), framed.Log().Serialize());
}

TEST(BoardSessionReplayTest, OneLongAdvanceEqualsManyShortOnes) {
    // With a weave open across boss steps: the weave resolves at its deadline, the steps land at theirs.
    BoardSession once = Begin();
    BoardSession often = Begin();
    std::vector<Coord> hints;
    HintFinder::Find(&once, hints);
    ASSERT_FALSE(hints.empty());
    Coord to;
    for (Coord offset : Coord::MoveOffsets) {
        to = hints[0].Offset(offset.X, offset.Y);
        if (once.Preview(hints[0], to) == MoveVerdict::Accepted) break;
    }
    ASSERT_EQ(once.Submit(3900, hints[0], to).Verdict, MoveVerdict::Accepted);
    ASSERT_EQ(often.Submit(3900, hints[0], to).Verdict, MoveVerdict::Accepted);

    std::optional<MoveOutcome> inOneCall = once.Advance(30000);
    std::optional<MoveOutcome> closed;
    for (std::int32_t tick = 3901; tick <= 30000; tick += 37)
        if (auto c = often.Advance(tick)) closed = std::move(c);
    if (auto c = often.Advance(30000)) closed = std::move(c);
    ASSERT_TRUE(inOneCall.has_value());
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(inOneCall->EndReason, closed->EndReason);
    EXPECT_EQ(once.Log().EndTick(), 5900);
    ExpectSameRun(once, often);
    // The weave closed at 5900, after the step that landed at 5000 and before the ones after it.
    const auto first =
        std::find_if(once.BossEvents.begin(), once.BossEvents.end(),
                     [](const EncounterEvent& e) { return e.Kind == EncounterEventKind::Placed; });
    ASSERT_NE(first, once.BossEvents.end());
    EXPECT_EQ(first->Tick, 5000);
}

TEST(BoardSessionReplayTest, AThawGivesAnUnwatchedTellItsLeadAndIsLogged) {
    // The Reader's first step lands at 5000, told at 4100. The session is last run at 4000; the board
    // time until 4600 goes unwatched.
    BoardSession session = BoardSession::Start(Seed);
    session.BeginEncounter(BossScript::Stage(1), 0);
    ASSERT_EQ(session.Advance(4000), std::nullopt);
    session.Thaw(4600);
    EXPECT_EQ(session.Encounter()->NextStepTick(), 5500);
    ASSERT_EQ(session.Log().Commands(),
              (std::vector<Command>{Command(4000, CommandKind::Thaw, {4600, 0}, {0, 0})}));
    EXPECT_EQ(session.Log().EndTick(), 4600);
    // The tell is spoken at the resumption, its full lead before the step.
    ASSERT_FALSE(session.BossEvents.empty());
    EXPECT_EQ(session.BossEvents[0].Kind, EncounterEventKind::Tell);
    EXPECT_EQ(session.BossEvents[0].Tick, 4600);

    // Its own first token in the echo; a reader skips what it does not know, so older echoes parse as before.
    const std::string text = session.Log().Serialize();
    EXPECT_NE(text.find("\nt 4000 4600\n"), std::string::npos);
    EXPECT_EQ(CommandLog::Parse(text).Commands(), session.Log().Commands());

    // Watched time, or a tell already spoken, leaves the boss alone and logs nothing.
    session.Thaw(4600);
    session.Advance(4700);
    session.Thaw(4800);
    EXPECT_EQ(session.Encounter()->NextStepTick(), 5500);
    EXPECT_EQ(session.Log().Commands().size(), 1u);
}

TEST(BoardSessionReplayTest, AnEchoCommandNamingNoStoneTypeIsRefused) {
    BoardSession session = BoardSession::Start(Seed);
    session.Totals = PayoutTotals{30, 30, 30, 30, 30, 0};
    session.Apply(Command(100, CommandKind::Pool, {7, 0}, {0, 0}));
    session.Apply(Command(100, CommandKind::Charge, {-1, 0}, {0, 0}));
    EXPECT_EQ(session.Totals, (PayoutTotals{30, 30, 30, 30, 30, 0}));
    EXPECT_TRUE(session.Log().Commands().empty());
    session.Apply(Command(200, CommandKind::Pool, {1, 0}, {0, 0}));
    EXPECT_EQ(session.Totals.Guard, 18);
}

// Runs what in a forked child (no new exec, so it works under the Arm emulator too) that a hang kills
// after some seconds; the test fails unless it ends.
template <class F>
void EndsInTime(F what) {
    EXPECT_EXIT(
        {
            ::alarm(20);
            what();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(BoardSessionReplayTest, TheClockRunToTheLastTickEnds) {
    EndsInTime([] { BoardSession::Start(Seed).Advance(BoardSession::Never); });
    EndsInTime([] {
        BoardSession session = Begin();
        session.Advance(BoardSession::Never);
        session.Advance(BoardSession::Never);
    });
    // A weave open at the last tick: its deadline saturates to Never, which never comes due.
    EndsInTime([] {
        BoardSession session = BoardSession::Start(Seed);
        for (const Coord from : session.Board().AllCoords()) {
            for (const Coord to : {Coord(from.X + 1, from.Y), Coord(from.X, from.Y + 1)}) {
                if (!session.Weave().IsWeaving()) session.Submit(BoardSession::Never - 1, from, to);
            }
        }
        session.Advance(BoardSession::Never);
    });
    // Echoes whose end, or a command, lies at the last tick.
    for (const char* text :
         {"ombrel-echo 1\nseed 1\nboss 1\nend 2147483647\n",
          "ombrel-echo 1\nseed 7\nstage 5\nboss 1\nend 0\nm 2147483647 0 0 1 0\np 2147483647 1\n",
          "ombrel-echo 1\r\nseed 18446744073709551615\r\nbuild A1+D2\r\nend 2147483647\r\n"
          "m +0 -1 5 5 5\r\ne 10\r\ns 0 5\r\nc 20 4\r\n"}) {
        SCOPED_TRACE(text);
        EndsInTime([text] { Echo::Replay(CommandLog::Parse(text)); });
    }
}

}  // namespace
}  // namespace Ombrel::Core
