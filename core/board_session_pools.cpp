// The session's pool uses, charges, stages and score.
#include <algorithm>

#include "core/board_generator.h"
#include "core/board_session.h"
#include "core/pct.h"
#include "core/ticks.h"

namespace Ombrel::Core {

// Spends the pools, starts bosses, deals the next stage's board and reads the score, each at a
// tick the caller names. The public operations that take a tick run the clock to it first, so
// whatever fell due earlier acts on the state as it was before the change. A pool use checks its
// price, logs itself, spends and then applies its effect; a charged one hands those steps to
// UseCharge. Boss reactions gather in BossEvents. Without an encounter a use still spends its pool
// and reports its outcome, but nothing is hit, healed or delayed.
PoolOutcome BoardSession::UsePool(std::int32_t tick, StoneType type, bool charged) {
    CatchUp(tick);
    PoolOutcome outcome;
    outcome.Type = type;
    outcome.Action = PoolActions::For(type);
    if (charged) {
        UseCharge(tick, outcome);
        Settle(tick);
        return outcome;
    }
    const std::int32_t cost = _rules.CostOf(type);
    if (Totals.Pool(type) < cost) {
        outcome.Reason = PoolRefusal::NotEnough;
        return outcome;
    }
    // Logged only after the price check, so a refused use leaves no entry and a replay spends
    // exactly what the run spent.
    _log.Pool(tick, type, false);
    outcome.Used = true;
    // Only the cost is taken; whatever the pool holds beyond it stays.
    outcome.Spent = Totals.Spend(type, cost);
    Core::Encounter* encounter = _encounter ? &*_encounter : nullptr;
    // Runs whatever the action is, and before it, so events it adds come ahead of those from the
    // hit below.
    if (encounter) encounter->LiftDrain(tick, type, &BossEvents);
    switch (outcome.Action) {
        case PoolAction::Finisher:
            outcome.Damage = Pct::Round(outcome.Spent, _rules.FinisherDamagePct);
            // Damage counts toward the totals even when no boss is there to take it.
            Totals.Damage += outcome.Damage;
            if (encounter) {
                encounter->HitBoss(outcome.Damage, tick, &BossEvents);
                // The hit lands before the break is tried, and time is reported as bought only
                // when the break succeeds.
                outcome.Staggered = encounter->Break(tick);
                if (outcome.Staggered) outcome.BoughtMs = _rules.BreakPushMs;
            }
            break;
        case PoolAction::Brace:
            outcome.Blocks = _rules.BraceBlocks;
            if (encounter) encounter->ArmBlocks(_rules.BraceBlocks, false);
            break;
        case PoolAction::Restore:
            if (!encounter) break;
            // The ward needs both full health and a ruleset that grants one; with WardPct at 0 a
            // player at full health falls through to the heal.
            if (encounter->PlayerHp() >= encounter->PlayerMaxHp() && _rules.WardPct > 0) {
                encounter->ArmWard();
                outcome.Warded = true;
            } else {
                outcome.Healed = encounter->Heal(Pct::Round(outcome.Spent, _rules.RestorePct));
            }
            break;
        case PoolAction::ManaStorm:
            outcome.Damage = Pct::Round(outcome.Spent, _rules.ManaStormDamagePct);
            Totals.Damage += outcome.Damage;
            if (encounter) encounter->HitBoss(outcome.Damage, tick, &BossEvents);
            Dispel(_rules.DispelCount, outcome);
            break;
        default:
            outcome.BoughtMs = _rules.ReweaveMs;
            if (encounter) encounter->Delay(_rules.ReweaveMs, &_board);
            break;
    }
    Settle(tick);
    return outcome;
}

// Expects UsePool to have caught up the clock and set outcome.Type, and leaves settling to it.
// Both refusals come before the log entry and the spend, so a refused charge changes nothing but
// outcome.Reason.
void BoardSession::UseCharge(std::int32_t tick, PoolOutcome& outcome) {
    const StoneType type = outcome.Type;
    const Core::Charge charge = _rules.ChargeOf(type);
    if (charge == Core::Charge::None) {
        outcome.Reason = PoolRefusal::NoCharge;
        return;
    }
    const std::int32_t amount = Totals.Pool(type);
    // With a capacity of 30, a pool of 29 is refused, while a pool of 35 passes and is spent
    // whole.
    if (amount < _rules.CapacityOf(type)) {
        outcome.Reason = PoolRefusal::NotFull;
        return;
    }
    _log.Pool(tick, type, true);
    outcome.Used = true;
    outcome.Charged = true;
    outcome.Charge = charge;
    // A charge takes the whole pool, even one a lesson filled past its capacity.
    outcome.Spent = Totals.Spend(type, amount);
    Core::Encounter* encounter = _encounter ? &*_encounter : nullptr;
    if (encounter) encounter->LiftDrain(tick, type, &BossEvents);
    const auto strike = [&](std::int32_t damage) {
        outcome.Damage = damage;
        Totals.Damage += damage;
        if (encounter) encounter->HitBoss(damage, tick, &BossEvents);
    };
    switch (charge) {
        // A second Rampage replaces the end tick instead of adding to it: with a RampageMs of
        // 5000, uses at 1000 and 4000 end at 9000, not 11000.
        case Core::Charge::Rampage:
            strike(Pct::Round(outcome.Spent, _rules.RampageDamagePct));
            // Every weave that resolves before this tick forges its attack specials a tier higher.
            _rampageUntilTick = Ticks::Add(tick, _rules.RampageMs);
            outcome.BoughtMs = _rules.RampageMs;
            break;
        case Core::Charge::Shieldstorm:
            // Integer division drops the remainder: 50 spent at 20 per block arms 2 blocks. A
            // ruleset value of 0 gives no blocks instead of dividing by zero.
            outcome.Blocks =
                _rules.ShieldstormGuardPerBlock > 0 ? outcome.Spent / _rules.ShieldstormGuardPerBlock : 0;
            if (encounter) encounter->ArmBlocks(outcome.Blocks, true);
            break;
        case Core::Charge::Bloodlust:
            // The bleed must come before the strike, which turns the blood actually reported into
            // damage. The share is taken from the health the player has before bleeding.
            if (encounter)
                outcome.Blood = encounter->Bleed(Pct::Round(encounter->PlayerHp(), _rules.BloodlustBloodPct));
            // Each part is rounded by itself and then summed: 40 spent at 200 percent and 6 blood
            // at 500 percent strike once for 80 + 30 = 110.
            strike(Pct::Round(outcome.Spent, _rules.BloodlustPoolPct) +
                   Pct::Round(outcome.Blood, _rules.BloodlustBloodDamagePct));
            break;
        case Core::Charge::Shock:
            strike(Pct::Round(outcome.Spent, _rules.ShockDamagePct));
            if (encounter) encounter->Shock(_rules.ShockMs);
            outcome.BoughtMs = _rules.ShockMs;
            break;
        default:
            outcome.BoughtMs = _rules.StillnessMs;
            if (encounter) encounter->Hold(_rules.StillnessMs, &_board);
            // The weave's clock is held with the boss's; its window keeps its length.
            if (_weave.IsWeaving() && _weave.DeadlineTick != Never)
                _weave.DeadlineTick = Ticks::Add(_weave.DeadlineTick, outcome.BoughtMs);
            break;
    }
}

// Mana Storm's cleansing: the arcane threats due soonest go first, ties in board order.
void BoardSession::Dispel(std::int32_t count, PoolOutcome& outcome) {
    // Also keeps a negative count from turning into a huge unsigned one in the cast below.
    if (count <= 0) return;
    std::vector<Coord> threats;
    for (Coord c : _board.AllCoords()) {
        const Cell& cell = _board[c];
        if (cell.HasStone() && cell.Affliction.Kind == AfflictionKind::ArcaneThreat) threats.push_back(c);
    }
    // The stable sort keeps the board order in which the cells were gathered: deadlines 900, 500,
    // 900 with a count of 2 cleanse the second cell, then the first. Sorting ends before any cell
    // is cleansed, since the comparison reads the deadlines from the board.
    std::stable_sort(threats.begin(), threats.end(), [this](Coord a, Coord b) {
        return _board[a].Affliction.DeadlineTick < _board[b].Affliction.DeadlineTick;
    });
    const std::size_t n = std::min(threats.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        _board[threats[i]] = _board[threats[i]].Cleansed();
        outcome.Cleansed.push_back(threats[i]);
    }
}

// Replaces any boss already there but leaves the board, the pools, the open weave and the stage
// number alone, unlike NextStage. The returned reference is to the session's own encounter, which
// the next call to either replaces.
const Encounter& BoardSession::BeginEncounter(const BossScript& script, std::int32_t tick) {
    CatchUp(tick);
    // The first boss draws from the run seed; later ones from their stage seeds.
    _encounter.emplace(script, _seed, tick, &_rules);
    _stageStartTick = tick;
    _log.WithBoss = true;
    Settle(tick);
    return *_encounter;
}

// The multiplication wraps modulo 2^64, and because the multiplier is odd, different stages of one
// run get different seeds. Stage 0 would give the run seed itself. Changing this formula changes
// the boards and bosses that logged runs replay with.
std::uint64_t BoardSession::StageSeed(std::int32_t stage) const {
    return _seed ^ (static_cast<std::uint64_t>(static_cast<std::int64_t>(stage)) * 0x9E3779B97F4A7C15ULL);
}

const Encounter& BoardSession::NextStage(const BossScript& script, std::int32_t tick) {
    CatchUp(tick);
    // Raised first, because the log entry and both uses of StageSeed below need the new number.
    ++_stage;
    _log.Stage(tick, _stage);
    _weave.Reset();
    _clocked.clear();
    Rng deal = Rng::ForStream(StageSeed(_stage), RngStream::StartingBoard);
    _board.CopyFrom(BoardGenerator::CreateStartingBoard(_rules, deal));
    // A scored boss starts with empty pools; before any other boss they carry over. Damage
    // restarts in both cases, so Score reports only what was dealt in the current stage.
    if (script.Scored) Totals = PayoutTotals{0, 0, 0, 0, 0, Totals.Damage};
    Totals.Damage = 0;
    _weaveCount = 0;
    _encounter.emplace(script, StageSeed(_stage), tick, &_rules);
    _stageStartTick = tick;
    Settle(tick);
    return *_encounter;
}

RunScore BoardSession::Score(std::int32_t tick) {
    CatchUp(tick);
    if (!_encounter || !_encounter->Script.Scored) return RunScore::None;
    // Subtracted in 64 bits so that distant ticks can't overflow, then held to the 32-bit range; a
    // tick before the stage start counts as 0. A stage begun at 5000 and scored at 65000 gives
    // 60000.
    const auto survived = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(tick) - _stageStartTick, 0, INT32_MAX));
    return RunScore(true, Totals.Damage, _encounter->Waves(), _encounter->Escalation(), survived);
}

}  // namespace Ombrel::Core
