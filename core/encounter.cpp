/*
 * Runs a boss fight along a tick clock. Advance jumps from one due moment to the next: Earliest
 * finds the nearest tick, and SettleMoment settles the drain, the board's clocks, the tell and the
 * landing steps at it. The methods that push or hold the boss only rewrite the deadlines that a
 * later Advance reads. Escalation, raised by script loops or broken waves, feeds the scaling
 * helpers for gaps, countdowns, damage, stones and levels. Once the fight is over, damage, healing
 * and changes to the schedule do nothing.
 */
#include "core/encounter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/encounter_detail.h"
#include "core/pct.h"
#include "core/ticks.h"

namespace Ombrel::Core {

using namespace EncounterDetail;

// The health figures read the member Script because the parameter has been moved from, so Script
// has to be declared ahead of them. A null rules pointer means a default Ruleset.
Encounter::Encounter(BossScript script, std::uint64_t seed, std::int32_t startTick, const Ruleset* rules)
    : Script(std::move(script)),
      _bossHp(Script.MaxHp),
      _playerHp(Script.PlayerMaxHp),
      _rules(rules ? *rules : Ruleset()),
      _nextStepTick(0),
      _nextRotTick(Never),
      _drainDeadlineTick(Never),
      _rng(Rng::ForStream(seed, RngStream::BossPatterns)),
      _clock(startTick) {
    _nextStepTick = Ticks::Add(startTick, FirstDelay());
}

std::int32_t Encounter::FirstDelay() const {
    return Script.Steps.empty() ? Never : Script.Steps.front().DelayMs;
}

std::int32_t Encounter::TellTick() const {
    // Never is a marker, not a time; taking the lead off it would produce a real tick. Otherwise a
    // step due at 5000 with a lead of 900 is told at 4100.
    return _nextStepTick == Never ? Never
                                  : Ticks::Add(_nextStepTick, -static_cast<std::int64_t>(Script.TellLeadMs));
}

void Encounter::Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                        std::span<const Coord> bound, PayoutTotals totals) {
    if (Over()) return;
    AdvanceScope scope(board, into, bound, totals);
    // The first moment is the clock itself: whatever was changed from outside since the last call
    // (an emptied pool, cleansed corruption) is settled at the tick it happened.
    std::int32_t at = _clock;
    // SettleMoment has to clear or move on whatever is due at this tick, or Earliest would return
    // the same moment again and the loop would not end.
    while (SettleMoment(at, scope)) {
        // The lowest possible bound lets overdue moments through as well. They are settled at the
        // current tick, because max below keeps time from running backwards.
        const std::int32_t next = Earliest(board, std::numeric_limits<std::int64_t>::min());
        if (next == Never || next > tick) break;
        at = std::max(at, next);
        _clock = at;
    }
    // The clock reaches the requested tick even if nothing was due there, and a call with an
    // earlier tick does not turn it back.
    _clock = std::max(_clock, tick);
}

void Encounter::Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                        std::span<const Coord> bound) {
    Advance(tick, board, into, bound, PayoutTotals{});
}

// Everything due at or before the tick `at`, in the fight's order: the drain, the clocks on the
// board, the tell, then every step that lands. False when the advance must end here: the fight
// is over, or a whole pass of the script added no time (it would land for ever).
bool Encounter::SettleMoment(std::int32_t at, AdvanceScope& scope) {
    SettleDrain(at, scope);
    ExpireClocks(at, scope);
    if (Over()) return false;
    const auto& steps = Script.Steps;
    if (steps.empty()) return true;

    if (!_tellSpoken && Due(at, TellTick())) {
        // Set for a step without a line too, since Telegraphing and Break go by this flag and not
        // by the text.
        _tellSpoken = true;
        const BossStep& step = steps[static_cast<std::size_t>(_stepIndex)];
        if (!step.Tell.empty()) Emit(scope.Into, TellEvent(at, step.Tell));
    }

    std::optional<std::int32_t> lastWrap;
    while (Due(at, _nextStepTick)) {
        const BossStep& step = steps[static_cast<std::size_t>(_stepIndex)];
        // A rest places nothing, yet it still takes its turn in the schedule and counts as a
        // landed step.
        if (step.Kind != K::None && step.Count > 0) PlaceStep(step, at, scope);
        ++_stepIndex;
        ++_stepsLanded;
        std::int32_t gap;
        const bool wrapped = _stepIndex >= static_cast<std::int32_t>(steps.size());
        if (!wrapped) {
            // The index has already moved on, so this is the delay in front of the next step, not
            // that of the one just placed.
            gap = Gap(steps[static_cast<std::size_t>(_stepIndex)].DelayMs);
        } else {
            _stepIndex = 0;
            if (Script.EscalatesEachLoop) {
                // Raised before the rest is scaled, so the pause after the loop is already
                // shorter: going from 1 to 2 turns a rest of 8000 into 6800.
                _escalation = Clamp32(static_cast<std::int64_t>(_escalation) + 1);
                Emit(scope.Into, TellEvent(at, TightensText));
            }
            // The first step's own delay counts only once, at the start of the fight.
            gap = Gap(Script.RestMs);
        }
        // The next tell may already be overdue. If a step lands at 10000 and the next is due at
        // 10500 with a lead of 900, the tell tick is 9600; Earliest returns it and the tell is
        // spoken at 10000 in another pass.
        _tellSpoken = false;
        // Steps keep their schedule: each lands at its own tick, however late the call.
        _nextStepTick = Ticks::Add(_nextStepTick, gap);
        // These run even when the step just placed ended the fight: a drain may still land
        // and the first due threat still goes off.
        SettleDrain(at, scope);
        ExpireClocks(at, scope);
        if (Over()) return false;
        if (wrapped) {
            // The first wrap only records a tick. A later one must have moved the next step beyond
            // it, which fails when the gaps of a whole pass and its rest are all 0.
            if (lastWrap && _nextStepTick <= *lastWrap) return false;
            lastWrap = _nextStepTick;
        }
    }
    return true;
}

std::int32_t Encounter::Earliest(const Board& board, std::int64_t after) const {
    if (Over()) return Never;
    std::int32_t due = Never;
    auto consider = [&](std::int32_t t) {
        // Only ticks later than the bound count. Advance passes the lowest value to catch overdue
        // work, while NextDueTick passes the clock to get strictly future moments.
        if (t > after) due = std::min(due, t);
    };
    if (_draining) consider(_drainDeadlineTick);
    consider(_nextRotTick);
    for (Coord c : board.AllCoords())
        if (HasRunningClock(board[c])) consider(board[c].Affliction.DeadlineTick);
    if (!Script.Steps.empty()) {
        consider(_nextStepTick);
        // A spoken tell must drop out here, or its past tick would keep coming back as the
        // earliest one.
        if (!_tellSpoken) consider(TellTick());
    }
    return due;
}

// What is already due at the clock is done by the next Advance, whatever tick it is given.
std::int32_t Encounter::NextDueTick(const Board& board) const {
    return Earliest(board, _clock);
}

double Encounter::Turned(double perLevel) const {
    // The exponent is one less than the escalation, so level 1 leaves a value unchanged and level
    // 3 applies the factor twice.
    return std::pow(perLevel, _escalation - 1);
}

std::int32_t Encounter::Scaled(double perLevel, std::int32_t value) const {
    if (value == 0 || _escalation == 1) return value;
    // Half to even in the default rounding mode; a product beyond the range saturates.
    const double x = std::nearbyint(Turned(perLevel) * static_cast<double>(value));
    if (std::isnan(x)) return 0;
    // The limits are tested before the cast, because converting a double outside the integer range
    // is undefined behaviour.
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::int32_t Encounter::Gap(std::int32_t ms) const {
    const std::int32_t gap = Scaled(0.85, ms);
    // A real gap never shrinks to nothing: a script whose gaps all round to 0 would never move on.
    return ms > 0 ? std::max(1, gap) : gap;
}

std::int32_t Encounter::Countdown(std::int32_t ms) const {
    // At escalation 3 a countdown of 6000 becomes 6000 * 0.8464 = 5078.4, rounded to 5078.
    return Scaled(0.92, ms);
}

std::int32_t Encounter::Damage(std::int32_t d) const {
    // At escalation 3 a damage of 7 becomes 7 * 1.3225 = 9.2575, rounded to 9.
    return Scaled(1.15, d);
}

std::int32_t Encounter::Stones(std::int32_t count) const {
    // One extra stone for every two levels above the first: a count of 2 stays 2 at escalation 2
    // and becomes 3 at escalation 3.
    return Clamp32(static_cast<std::int64_t>(count) + (static_cast<std::int64_t>(_escalation) - 1) / 2);
}

std::int32_t Encounter::Level(std::int32_t level) const {
    // One extra level for every three above the first, so the first rise comes at escalation 4.
    // The cap also applies to the level the script gives.
    return std::min(Script.MaxLevel, Clamp32(static_cast<std::int64_t>(level) +
                                             (static_cast<std::int64_t>(_escalation) - 1) / 3));
}

std::int32_t Encounter::DamageFor(std::int32_t level) {
    // Levels 1, 2 and 3 give 4, 7 and 10, before any escalation.
    return Clamp32(3 * static_cast<std::int64_t>(level) + 1);
}

bool Encounter::CanCarry(const Cell& cell, AfflictionKind kind, std::span<const Coord> bound, Coord at) {
    return CanCarryWhen(cell, kind, std::find(bound.begin(), bound.end(), at) != bound.end());
}

std::int32_t Encounter::Count(const Board& board, AfflictionKind kind) {
    std::int32_t n = 0;
    // Goes by the affliction alone, whereas CorruptedOn also requires the cell to hold a stone.
    for (Coord c : board.AllCoords()) n += board[c].Affliction.Kind == kind ? 1 : 0;
    return n;
}

std::int32_t Encounter::CorruptedOn(const Board& board) {
    std::int32_t n = 0;
    for (Coord c : board.AllCoords())
        n += board[c].HasStone() && board[c].Affliction.Kind == K::Corruption ? 1 : 0;
    return n;
}

std::int32_t Encounter::RotOn(const Board& board) {
    std::int32_t n = 0;
    for (Coord c : board.AllCoords()) n += IsRot(board[c]) ? 1 : 0;
    return n;
}

std::vector<StoneType> Encounter::HollowedEssences(const Board& board) {
    std::vector<StoneType> types;
    for (Coord c : board.AllCoords()) {
        const Cell& cell = board[c];
        // Each type is listed once, at its first hollow stone in the scan, however many stones of
        // it are hollow.
        if (cell.HasStone() && cell.Affliction.IsHollow() &&
            std::find(types.begin(), types.end(), cell.Type) == types.end())
            types.push_back(cell.Type);
    }
    return types;
}

void Encounter::HitBoss(std::int32_t damage, std::int32_t tick, std::vector<EncounterEvent>* into) {
    if (damage <= 0 || Over()) return;
    std::int64_t dealt = damage;
    // A broken boss takes the bonus once per hit.
    if (tick < _vulnerableUntilTick) dealt += Pct::Round(damage, _rules.BreakVulnerablePct);
    const std::int64_t left = static_cast<std::int64_t>(_bossHp) - dealt;
    if (left > 0) {
        _bossHp = Clamp32(left);
        return;
    }
    if (!Script.Endless) {
        _bossHp = 0;
        Emit(into, Event(EncounterEventKind::BossDown, tick));
        return;
    }
    // The overflow carries into the new wave; at most one wave breaks per hit.
    _waves = Clamp32(static_cast<std::int64_t>(_waves) + 1);
    _escalation = Clamp32(static_cast<std::int64_t>(_escalation) + 1);
    // With 10 health left, 60 per wave and a hit of 25, the new wave starts at 10 + 60 - 25 = 45.
    // A hit larger than the whole new wave still leaves 1.
    _bossHp = Clamp32(std::max<std::int64_t>(1, static_cast<std::int64_t>(_bossHp) + Script.MaxHp - dealt));
    EncounterEvent broken = Event(EncounterEventKind::WaveBroken, tick);
    // Carries the escalation after the rise, the one the new wave is fought at.
    broken.Level = _escalation;
    Emit(into, std::move(broken));
    Emit(into, TellEvent(tick, TightensText));
}

void Encounter::HitPlayer(std::int32_t damage, std::int32_t tick, std::vector<EncounterEvent>* into) {
    if (damage <= 0 || Over()) return;
    std::int64_t taken = damage;
    if (_wards >= 1) {
        // A single ward is used up per hit, even when the hit is small or the ward absorbs all of
        // it.
        --_wards;
        taken -= Pct::Round(damage, _rules.WardPct);
        if (taken <= 0) return;
    }
    const std::int64_t left = static_cast<std::int64_t>(_playerHp) - taken;
    if (left > 0) {
        _playerHp = Clamp32(left);
        return;
    }
    _playerHp = 0;
    Emit(into, Event(EncounterEventKind::PlayerDown, tick));
}

std::int32_t Encounter::Heal(std::int32_t amount) {
    if (amount <= 0 || Over()) return 0;
    // Limits the healing to the room left, so the return value is what was really gained: 5 points
    // at 28 of 30 give 2. At full health the result is 0.
    amount = Clamp32(std::min<std::int64_t>(amount, static_cast<std::int64_t>(PlayerMaxHp()) - _playerHp));
    if (amount <= 0) return 0;
    _playerHp += amount;
    return amount;
}

std::int32_t Encounter::Bleed(std::int32_t amount) {
    if (amount <= 0 || Over()) return 0;
    // Bleeding ignores wards and cannot end the fight: 5 points at 3 health take 2 and leave 1, so
    // no PlayerDown event is needed.
    amount = std::min(amount, _playerHp - 1);
    if (amount <= 0) return 0;
    _playerHp -= amount;
    return amount;
}

void Encounter::ArmBlocks(std::int32_t count, bool spiked) {
    if (count <= 0) return;
    _blocks = Clamp32(static_cast<std::int64_t>(_blocks) + count);
    // Spiked blocks are counted in both totals; they are part of the blocks, not an addition to
    // them.
    if (spiked) _spikedBlocks = Clamp32(static_cast<std::int64_t>(_spikedBlocks) + count);
}

void Encounter::ArmWard() {
    _wards = Clamp32(static_cast<std::int64_t>(_wards) + 1);
}

bool Encounter::Telegraphing(std::int32_t tick) const {
    // The window opens when the tell is spoken and closes at the tick the step lands. A rest does
    // not count, even if it has a line.
    if (Over() || Script.Steps.empty() || !_tellSpoken || tick >= _nextStepTick) return false;
    const BossStep& step = Script.Steps[static_cast<std::size_t>(_stepIndex)];
    return step.Kind != K::None && step.Count > 0;
}

bool Encounter::Break(std::int32_t tick) {
    if (_rules.BreakPushMs <= 0 || !Telegraphing(tick)) return false;
    // One push sets two times from different starting points. With a push of 2000, a step due at
    // 5000 and broken at 4500 lands at 7000, while the boss stays vulnerable until 6500. The tell
    // flag stays set, so the line is not spoken twice.
    _nextStepTick = Ticks::Add(_nextStepTick, _rules.BreakPushMs);
    _vulnerableUntilTick = Ticks::Add(tick, _rules.BreakPushMs);
    return true;
}

void Encounter::Shock(std::int32_t ms) {
    // Moves the script alone; the drain, the rot and the clocks on the board run on. Delay is the
    // one that holds those as well.
    if (ms > 0 && !Over()) _nextStepTick = Ticks::Add(_nextStepTick, ms);
}

void Encounter::Hold(std::int32_t ms, Board* board) {
    if (ms <= 0 || Over()) return;
    // An idle rot timer must stay at the Never marker instead of being shifted like a real tick.
    if (_nextRotTick != Never) _nextRotTick = Ticks::Add(_nextRotTick, ms);
    if (_draining) _drainDeadlineTick = Ticks::Add(_drainDeadlineTick, ms);
    // Without a board the rot and drain timers have still been held; only the stones' clocks are
    // left out.
    if (!board) return;
    // Frost, corruption, hollow stones and torn cells have no clock to hold.
    for (Coord c : board->AllCoords()) {
        const Cell cell = (*board)[c];
        if (cell.HasStone() && cell.Affliction.DelayedByReweave())
            (*board)[c] = cell.With(cell.Affliction.Until(Ticks::Add(cell.Affliction.DeadlineTick, ms)));
    }
}

void Encounter::Delay(std::int32_t ms, Board* board) {
    if (ms <= 0 || Over()) return;
    _nextStepTick = Ticks::Add(_nextStepTick, ms);
    Hold(ms, board);
}

void Encounter::Thaw(std::int32_t tick) {
    if (Over() || Script.Steps.empty() || _tellSpoken) return;
    // A step due at 5000 with a lead of 900, resumed at 4800, moves to 5700, so its tell falls on
    // the tick of resumption. The max keeps a later step where it is. A tell already spoken has
    // had its moment, which is why that case returns early.
    _nextStepTick = std::max(_nextStepTick, Ticks::Add(tick, Script.TellLeadMs));
}

void Encounter::LiftDrain(std::int32_t tick, StoneType pool, std::vector<EncounterEvent>* into) {
    // Only the pool being drained can lift the drain; a call for another pool changes nothing and
    // emits no event.
    if (Over() || !_draining || pool != _drainPool) return;
    _draining = false;
    _drainDeadlineTick = Never;
    EncounterEvent event = Event(EncounterEventKind::DrainLifted, tick);
    event.Affliction = K::Drain;
    event.Pool = pool;
    Emit(into, std::move(event));
}

void Encounter::InfectForged(Board* board, Coord at, std::int32_t level, std::int32_t tick) {
    // The infection replaces whatever affliction the stone carried. Its level is at least 1, and
    // its clock is the script's own figure, not shortened by escalation.
    if (!board || !board->InBounds(at) || !(*board)[at].HasStone()) return;
    (*board)[at] = (*board)[at].With(
        Affliction(K::Infection, std::max(1, level), Ticks::Add(tick, Script.InfectedForgeMs), tick));
}

}  // namespace Ombrel::Core
