#include "core/encounter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/pct.h"
#include "core/ticks.h"

namespace Ombrel::Core {
namespace {

using K = AfflictionKind;
using Events = std::vector<EncounterEvent>*;

constexpr std::int32_t Never = Ticks::Never;

// Sums of health and damage are formed in 64 bits and held to the 32-bit range.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// "Never" never comes due, not even at the last tick there is.
bool Due(std::int32_t at, std::int32_t dueTick) { return dueTick != Never && at >= dueTick; }

void Emit(Events into, EncounterEvent event) {
    if (into) into->push_back(std::move(event));
}

EncounterEvent Event(EncounterEventKind kind, std::int32_t tick) {
    EncounterEvent event;
    event.Kind = kind;
    event.Tick = tick;
    return event;
}

EncounterEvent CellEvent(EncounterEventKind kind, std::int32_t tick, Coord at, AfflictionKind affliction,
                         std::int32_t level, std::int32_t damage = 0) {
    EncounterEvent event = Event(kind, tick);
    event.At = at;
    event.Affliction = affliction;
    event.Level = level;
    event.Damage = damage;
    return event;
}

EncounterEvent TellEvent(std::int32_t tick, std::string text) {
    EncounterEvent event = Event(EncounterEventKind::Tell, tick);
    event.Text = std::move(text);
    return event;
}

bool CanCarryWhen(const Cell& cell, AfflictionKind kind, bool bound) {
    if (!cell.HasStone() || cell.IsStateful() || cell.Type == StoneType::Rune) return false;
    if (kind != K::Frozen && cell.Type == Affliction(kind, 0, 0).AnsweredBy()) return false;
    // Threats may land on bound stones; nothing else may.
    if (kind == K::Threat || kind == K::ArcaneThreat) return true;
    return !bound;
}

bool IsRot(const Cell& cell) { return cell.HasStone() && cell.Affliction.IsRot(); }

// Whether a cell's own clock runs: the threats that detonate and the infection that turns.
bool HasRunningClock(const Cell& cell) {
    return cell.HasStone() && (cell.Affliction.IsAcute() || cell.Affliction.Kind == K::Infection);
}

template <typename T>
T TakeAt(std::vector<T>& list, std::int32_t i) {
    T value = list[static_cast<std::size_t>(i)];
    list.erase(list.begin() + i);
    return value;
}

}  // namespace

// One Advance call: the board, the event list, the bound cells and the pools it works on, and the
// encounter's steps carried out at a moment of board time.
class Encounter::Moment {
public:
    Moment(Encounter& fight, Board& board, Events into, std::span<const Coord> bound, PayoutTotals& totals)
        : _e(fight), _board(board), _into(into), _totals(totals),
          _bound(static_cast<std::size_t>(board.Width()) * static_cast<std::size_t>(board.Height()), false) {
        for (Coord c : bound)
            if (board.InBounds(c)) _bound[Index(c)] = true;
    }

    // Everything due at or before the tick `at`, in the fight's order: the drain, the clocks on the
    // board, the tell, then every step that lands. False when the advance must end here: the fight
    // is over, or a whole pass of the script added no time (it would land for ever).
    bool Settle(std::int32_t at) {
        SettleDrain(at);
        Expire(at);
        if (_e.Over()) return false;
        const auto& steps = _e.Script.Steps;
        if (steps.empty()) return true;

        if (!_e._tellSpoken && Due(at, _e.TellTick())) {
            _e._tellSpoken = true;
            const BossStep& step = steps[static_cast<std::size_t>(_e._stepIndex)];
            if (!step.Tell.empty()) Emit(_into, TellEvent(at, step.Tell));
        }

        std::optional<std::int32_t> lastWrap;
        while (Due(at, _e._nextStepTick)) {
            const BossStep& step = steps[static_cast<std::size_t>(_e._stepIndex)];
            if (step.Kind != K::None && step.Count > 0) Place(step, at);
            ++_e._stepIndex;
            ++_e._stepsLanded;
            std::int32_t gap;
            const bool wrapped = _e._stepIndex >= static_cast<std::int32_t>(steps.size());
            if (!wrapped) {
                gap = _e.Gap(steps[static_cast<std::size_t>(_e._stepIndex)].DelayMs);
            } else {
                _e._stepIndex = 0;
                if (_e.Script.EscalatesEachLoop) {
                    _e._escalation = Clamp32(static_cast<std::int64_t>(_e._escalation) + 1);
                    Emit(_into, TellEvent(at, TightensText));
                }
                // The first step's own delay counts only once, at the start of the fight.
                gap = _e.Gap(_e.Script.RestMs);
            }
            _e._tellSpoken = false;
            // Steps keep their schedule: each lands at its own tick, however late the call.
            _e._nextStepTick = Ticks::Add(_e._nextStepTick, gap);
            // These run even when the step just placed ended the fight: a drain may still land
            // and the first due threat still goes off.
            SettleDrain(at);
            Expire(at);
            if (_e.Over()) return false;
            if (wrapped) {
                if (lastWrap && _e._nextStepTick <= *lastWrap) return false;
                lastWrap = _e._nextStepTick;
            }
        }
        return true;
    }

private:
    std::size_t Index(Coord c) const {
        return static_cast<std::size_t>(c.X) + static_cast<std::size_t>(c.Y) * static_cast<std::size_t>(_board.Width());
    }

    void Put(Coord c, const Cell& cell, AfflictionKind kind, std::int32_t level, std::int32_t at) {
        _board[c] = cell;
        Emit(_into, CellEvent(EncounterEventKind::Placed, at, c, kind, level));
    }

    std::vector<Coord> Carriers(AfflictionKind kind) const {
        std::vector<Coord> cells;
        for (Coord c : _board.AllCoords())
            if (CanCarryWhen(_board[c], kind, _bound[Index(c)])) cells.push_back(c);
        return cells;
    }

    void SettleDrain(std::int32_t at) {
        if (!_e._draining) return;
        const std::int32_t amount = _totals.Pool(_e._drainPool);
        if (amount <= 0) {
            _e.LiftDrain(at, _e._drainPool, _into);
            return;
        }
        if (!Due(at, _e._drainDeadlineTick)) return;
        _e._draining = false;
        _e._drainDeadlineTick = Never;
        EncounterEvent event = Event(EncounterEventKind::Drained, at);
        event.Affliction = K::Drain;
        event.Damage = amount;
        event.Pool = _e._drainPool;
        Emit(_into, std::move(event));
        // The caller takes the pool when the call returns; later moments of this call must
        // already see it taken, as they would had the caller advanced in smaller steps.
        _totals.Spend(_e._drainPool, amount);
    }

    void Expire(std::int32_t at) {
        Detonate(at);
        if (_e.Over()) return;
        Escalate(at);
        Rot(at);
    }

    void Detonate(std::int32_t at) {
        for (Coord c : _board.AllCoords()) {
            const Cell cell = _board[c];
            if (!cell.HasStone() || !cell.Affliction.IsAcute() || !Due(at, cell.Affliction.DeadlineTick)) continue;
            const std::int32_t damage = _e.Damage(DamageFor(cell.Affliction.Level));
            _board[c] = cell.Cleansed();
            Emit(_into, CellEvent(EncounterEventKind::Detonated, at, c, cell.Affliction.Kind, cell.Affliction.Level,
                                  damage));
            _e.HitPlayer(damage, at, _into);
            if (_e.Over()) return;
        }
    }

    void Escalate(std::int32_t at) {
        std::vector<Coord> turning;
        for (Coord c : _board.AllCoords()) {
            const Cell& cell = _board[c];
            if (cell.HasStone() && cell.Affliction.Kind == K::Infection && Due(at, cell.Affliction.DeadlineTick))
                turning.push_back(c);
        }
        for (Coord c : turning) {
            const std::int32_t level = _board[c].Affliction.Level;
            _board[c] = _board[c].With(Affliction(K::Corruption, level, 0, 0));
            Emit(_into, CellEvent(EncounterEventKind::Escalated, at, c, K::Corruption, level));
            Spread(c, level, at);
        }
    }

    void Spread(Coord from, std::int32_t level, std::int32_t at) {
        const std::int64_t room = static_cast<std::int64_t>(_e.Script.MaxRot) - RotOn(_board);
        const std::int64_t n = std::min<std::int64_t>(_e.Script.SpreadStrength, room);
        if (n < 1) return;
        std::vector<Coord> near;
        std::vector<Coord> far;
        for (Coord c : Carriers(K::Infection)) {
            const std::int64_t manhattan = std::abs(static_cast<std::int64_t>(c.X) - from.X) +
                                           std::abs(static_cast<std::int64_t>(c.Y) - from.Y);
            (manhattan == 1 ? near : far).push_back(c);
        }
        for (std::int64_t k = 0; k < n; ++k) {
            std::vector<Coord>& list = near.empty() ? far : near;
            if (list.empty()) return;
            const Coord c = TakeAt(list, _e._rng.NextInt(static_cast<std::int32_t>(list.size())));
            const Affliction infection(K::Infection, level, Ticks::Add(at, _e.Script.InfectionMs), at);
            Put(c, _board[c].With(infection), K::Infection, level, at);
        }
    }

    void Rot(std::int32_t at) {
        if (CorruptedOn(_board) == 0) {
            _e._nextRotTick = Never;
            return;
        }
        // A beat of 0 ms or less would deal its damage for ever in one moment.
        const std::int32_t beat = std::max(1, _e.Script.CorruptionTickMs);
        if (_e._nextRotTick == Never) {
            _e._nextRotTick = Ticks::Add(at, beat);
            return;
        }
        while (Due(at, _e._nextRotTick)) {
            const std::int32_t corrupted = CorruptedOn(_board);
            _e._nextRotTick = Ticks::Add(_e._nextRotTick, beat);
            const std::int32_t damage = Clamp32(static_cast<std::int64_t>(corrupted) * _e.Script.CorruptionDamage);
            EncounterEvent event = Event(EncounterEventKind::Rotted, at);
            event.Affliction = K::Corruption;
            event.Level = corrupted;
            event.Damage = damage;
            Emit(_into, std::move(event));
            _e.HitPlayer(damage, at, _into);
            if (_e.Over()) return;
        }
    }

    std::int32_t Clock(const BossStep& step) const {
        return _e.Countdown(std::max(step.CountdownMs, _e.Script.MinCountdownMs));
    }

    void Place(const BossStep& step, std::int32_t at) {
        if (step.Kind == K::Drain) {
            _e._draining = true;
            _e._drainPool = step.Pool;
            _e._drainStartTick = at;
            _e._drainDeadlineTick = Ticks::Add(at, Clock(step));
            EncounterEvent event = Event(EncounterEventKind::Placed, at);
            event.Affliction = K::Drain;
            event.Level = _e.Level(step.Level);
            event.Pool = step.Pool;
            Emit(_into, std::move(event));
            return;
        }
        if (step.Kind == K::Weaken) {
            Hollow(step, at);
            return;
        }
        std::vector<Coord> candidates = Carriers(step.Kind);
        std::int64_t n = _e.Stones(step.Count);
        const std::int32_t level = _e.Level(step.Level);
        const auto room = [](std::int64_t max, std::int64_t present) { return std::max<std::int64_t>(0, max - present); };
        if (step.Kind == K::Infection) n = std::min(n, room(_e.Script.MaxRot, RotOn(_board)));
        if (step.Kind == K::Frozen) n = std::min(n, room(_e.Script.MaxFrozen, Count(_board, K::Frozen)));
        if (step.Kind == K::Void) n = std::min(n, room(_e.Script.MaxVoids, Count(_board, K::Void)));

        for (std::int64_t k = 0; k < n && !candidates.empty(); ++k) {
            const Coord c = TakeAt(candidates, _e._rng.NextInt(static_cast<std::int32_t>(candidates.size())));
            const Cell cell = _board[c];
            if (step.Kind == K::Threat && _e._blocks >= 1) {
                // A blocked threat uses its placement and its draw and leaves the cell alone.
                --_e._blocks;
                const std::int32_t full = _e.Damage(DamageFor(level));
                std::int32_t returned = 0;
                if (_e._spikedBlocks >= 1) {
                    --_e._spikedBlocks;
                    returned = full;
                } else if (_e._rules.RipostePct >= 1) {
                    returned = Pct::Round(full, _e._rules.RipostePct);
                }
                Emit(_into, CellEvent(EncounterEventKind::Blocked, at, c, K::Threat, level, returned));
                if (returned > 0) _e.HitBoss(returned, at, _into);
                if (_e.Over()) return;
            } else if (step.Kind == K::Void) {
                Put(c, Cell::Void(cell.Type).With(Affliction(K::Void, 0, at, at)), K::Void, level, at);
            } else {
                // Frost has no clock.
                const std::int32_t deadline = step.Kind == K::Frozen ? 0 : Ticks::Add(at, Clock(step));
                Put(c, cell.With(Affliction(step.Kind, level, deadline, at)), step.Kind, level, at);
            }
        }
    }

    // Weaken reads its raw level as a mode: 1 hollows random stones, 2 and up whole stone types.
    void Hollow(const BossStep& step, std::int32_t at) {
        std::vector<Coord> chosen;
        if (step.Level <= 1) {
            std::vector<Coord> candidates = Carriers(K::Weaken);
            const std::int64_t k = std::min<std::int64_t>(_e.Script.BlightStones, static_cast<std::int64_t>(candidates.size()));
            for (std::int64_t i = 0; i < k; ++i)
                chosen.push_back(TakeAt(candidates, _e._rng.NextInt(static_cast<std::int32_t>(candidates.size()))));
        } else {
            const std::vector<StoneType> taken = HollowedEssences(_board);
            std::vector<StoneType> open;
            for (StoneType type : StoneTypes::All)
                if (type != StoneType::Rune && std::find(taken.begin(), taken.end(), type) == taken.end())
                    open.push_back(type);
            const std::int64_t room =
                std::max<std::int64_t>(0, static_cast<std::int64_t>(_e.Script.MaxHollowedEssences) -
                                              static_cast<std::int64_t>(taken.size()));
            const std::int64_t k = std::min<std::int64_t>(
                static_cast<std::int64_t>(step.Level) - 1, std::min<std::int64_t>(room, static_cast<std::int64_t>(open.size())));
            std::vector<StoneType> picked;
            for (std::int64_t i = 0; i < k; ++i)
                picked.push_back(TakeAt(open, _e._rng.NextInt(static_cast<std::int32_t>(open.size()))));
            for (Coord c : Carriers(K::Weaken))
                if (std::find(picked.begin(), picked.end(), _board[c].Type) != picked.end()) chosen.push_back(c);
        }
        for (Coord c : chosen) Put(c, _board[c].With(Affliction::Hollow), K::Weaken, step.Level, at);
    }

    Encounter& _e;
    Board& _board;
    Events _into;
    PayoutTotals& _totals;
    std::vector<bool> _bound;
};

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

std::int32_t Encounter::FirstDelay() const { return Script.Steps.empty() ? Never : Script.Steps.front().DelayMs; }

std::int32_t Encounter::TellTick() const {
    return _nextStepTick == Never ? Never : Ticks::Add(_nextStepTick, -static_cast<std::int64_t>(Script.TellLeadMs));
}

void Encounter::Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                        std::span<const Coord> bound, PayoutTotals totals) {
    if (Over()) return;
    Moment moment(*this, board, into, bound, totals);
    // The first moment is the clock itself: whatever was changed from outside since the last call
    // (an emptied pool, cleansed corruption) is settled at the tick it happened.
    std::int32_t at = _clock;
    while (moment.Settle(at)) {
        const std::int32_t next = Earliest(board, std::numeric_limits<std::int64_t>::min());
        if (next == Never || next > tick) break;
        at = std::max(at, next);
        _clock = at;
    }
    _clock = std::max(_clock, tick);
}

void Encounter::Advance(std::int32_t tick, Board& board, std::vector<EncounterEvent>* into,
                        std::span<const Coord> bound) {
    Advance(tick, board, into, bound, PayoutTotals{});
}

std::int32_t Encounter::Earliest(const Board& board, std::int64_t after) const {
    if (Over()) return Never;
    std::int32_t due = Never;
    auto consider = [&](std::int32_t t) {
        if (t > after) due = std::min(due, t);
    };
    if (_draining) consider(_drainDeadlineTick);
    consider(_nextRotTick);
    for (Coord c : board.AllCoords())
        if (HasRunningClock(board[c])) consider(board[c].Affliction.DeadlineTick);
    if (!Script.Steps.empty()) {
        consider(_nextStepTick);
        if (!_tellSpoken) consider(TellTick());
    }
    return due;
}

// What is already due at the clock is done by the next Advance, whatever tick it is given.
std::int32_t Encounter::NextDueTick(const Board& board) const { return Earliest(board, _clock); }

double Encounter::Turned(double perLevel) const { return std::pow(perLevel, _escalation - 1); }

std::int32_t Encounter::Scaled(double perLevel, std::int32_t value) const {
    if (value == 0 || _escalation == 1) return value;
    // Half to even in the default rounding mode; a product beyond the range saturates.
    const double x = std::nearbyint(Turned(perLevel) * static_cast<double>(value));
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::int32_t Encounter::Gap(std::int32_t ms) const {
    const std::int32_t gap = Scaled(0.85, ms);
    // A real gap never shrinks to nothing: a script whose gaps all round to 0 would never move on.
    return ms > 0 ? std::max(1, gap) : gap;
}

std::int32_t Encounter::Countdown(std::int32_t ms) const { return Scaled(0.92, ms); }

std::int32_t Encounter::Damage(std::int32_t d) const { return Scaled(1.15, d); }

std::int32_t Encounter::Stones(std::int32_t count) const {
    return Clamp32(static_cast<std::int64_t>(count) + (static_cast<std::int64_t>(_escalation) - 1) / 2);
}

std::int32_t Encounter::Level(std::int32_t level) const {
    return std::min(Script.MaxLevel, Clamp32(static_cast<std::int64_t>(level) + (static_cast<std::int64_t>(_escalation) - 1) / 3));
}

std::int32_t Encounter::DamageFor(std::int32_t level) { return Clamp32(3 * static_cast<std::int64_t>(level) + 1); }

bool Encounter::CanCarry(const Cell& cell, AfflictionKind kind, std::span<const Coord> bound, Coord at) {
    return CanCarryWhen(cell, kind, std::find(bound.begin(), bound.end(), at) != bound.end());
}

std::int32_t Encounter::Count(const Board& board, AfflictionKind kind) {
    std::int32_t n = 0;
    for (Coord c : board.AllCoords()) n += board[c].Affliction.Kind == kind ? 1 : 0;
    return n;
}

std::int32_t Encounter::CorruptedOn(const Board& board) {
    std::int32_t n = 0;
    for (Coord c : board.AllCoords()) n += board[c].HasStone() && board[c].Affliction.Kind == K::Corruption ? 1 : 0;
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
        if (cell.HasStone() && cell.Affliction.IsHollow() && std::find(types.begin(), types.end(), cell.Type) == types.end())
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
    _bossHp = Clamp32(std::max<std::int64_t>(1, static_cast<std::int64_t>(_bossHp) + Script.MaxHp - dealt));
    EncounterEvent broken = Event(EncounterEventKind::WaveBroken, tick);
    broken.Level = _escalation;
    Emit(into, std::move(broken));
    Emit(into, TellEvent(tick, TightensText));
}

void Encounter::HitPlayer(std::int32_t damage, std::int32_t tick, std::vector<EncounterEvent>* into) {
    if (damage <= 0 || Over()) return;
    std::int64_t taken = damage;
    if (_wards >= 1) {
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
    amount = Clamp32(std::min<std::int64_t>(amount, static_cast<std::int64_t>(PlayerMaxHp()) - _playerHp));
    if (amount <= 0) return 0;
    _playerHp += amount;
    return amount;
}

std::int32_t Encounter::Bleed(std::int32_t amount) {
    if (amount <= 0 || Over()) return 0;
    amount = std::min(amount, _playerHp - 1);
    if (amount <= 0) return 0;
    _playerHp -= amount;
    return amount;
}

void Encounter::ArmBlocks(std::int32_t count, bool spiked) {
    if (count <= 0) return;
    _blocks = Clamp32(static_cast<std::int64_t>(_blocks) + count);
    if (spiked) _spikedBlocks = Clamp32(static_cast<std::int64_t>(_spikedBlocks) + count);
}

void Encounter::ArmWard() { _wards = Clamp32(static_cast<std::int64_t>(_wards) + 1); }

bool Encounter::Telegraphing(std::int32_t tick) const {
    if (Over() || Script.Steps.empty() || !_tellSpoken || tick >= _nextStepTick) return false;
    const BossStep& step = Script.Steps[static_cast<std::size_t>(_stepIndex)];
    return step.Kind != K::None && step.Count > 0;
}

bool Encounter::Break(std::int32_t tick) {
    if (_rules.BreakPushMs <= 0 || !Telegraphing(tick)) return false;
    _nextStepTick = Ticks::Add(_nextStepTick, _rules.BreakPushMs);
    _vulnerableUntilTick = Ticks::Add(tick, _rules.BreakPushMs);
    return true;
}

void Encounter::Shock(std::int32_t ms) {
    if (ms > 0 && !Over()) _nextStepTick = Ticks::Add(_nextStepTick, ms);
}

void Encounter::Hold(std::int32_t ms, Board* board) {
    if (ms <= 0 || Over()) return;
    if (_nextRotTick != Never) _nextRotTick = Ticks::Add(_nextRotTick, ms);
    if (_draining) _drainDeadlineTick = Ticks::Add(_drainDeadlineTick, ms);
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
    _nextStepTick = std::max(_nextStepTick, Ticks::Add(tick, Script.TellLeadMs));
}

void Encounter::LiftDrain(std::int32_t tick, StoneType pool, std::vector<EncounterEvent>* into) {
    if (Over() || !_draining || pool != _drainPool) return;
    _draining = false;
    _drainDeadlineTick = Never;
    EncounterEvent event = Event(EncounterEventKind::DrainLifted, tick);
    event.Affliction = K::Drain;
    event.Pool = pool;
    Emit(into, std::move(event));
}

void Encounter::InfectForged(Board* board, Coord at, std::int32_t level, std::int32_t tick) {
    if (!board || !board->InBounds(at) || !(*board)[at].HasStone()) return;
    (*board)[at] = (*board)[at].With(Affliction(K::Infection, std::max(1, level), Ticks::Add(tick, Script.InfectedForgeMs), tick));
}

}  // namespace Ombrel::Core
