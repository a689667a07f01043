/*
 * Keeps a copy of the board that can trail the session's, and pays for answered threats with
 * motes. Snapshot sets the copy before a playback; the first stone to dissolve in a step opens
 * that step and books its debts, and it and the stones after it pay them down in order. Landing
 * motes settle a debt by its id, while falls move cells and debts together. Steps are told apart
 * by address alone, so Snapshot has to come between two playbacks.
 */
#include "game/flow/energy_ledger.h"

#include <algorithm>

#include "engine/runtime/transform.h"
#include "game/board/board_view.h"
#include "game/board/threat_marks.h"
#include "game/hud/attack_orb.h"
#include "game/hud/board_hud.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"

namespace Ombrel::Game {

EnergyLedger::EnergyLedger(Engine::Ref<BoardView> board, Engine::Ref<BoardHud> hud,
                           Engine::Ref<EnergyMotes> motes, Engine::Ref<AttackOrb> orb, Engine::Colour harm,
                           CueFn cue)
    : _board(board), _hud(hud), _motes(motes), _orb(orb), _harm(harm), _cue(std::move(cue)) {}

void EnergyLedger::Snapshot(const Core::Board& source) {
    if (_shown && _shown->Width() == source.Width() && _shown->Height() == source.Height())
        _shown->CopyFrom(source);
    else
        _shown = source.Clone();
    // A new playback starts from here; its first step opens afresh even if it reuses an old address.
    _step = nullptr;
}

void EnergyLedger::Swap(Core::Coord a, Core::Coord b) {
    if (_shown && _shown->InBounds(a) && _shown->InBounds(b)) _shown->Swap(a, b);
}

// The pointer leads into _debts, so it holds only until a debt is next added or erased.
EnergyLedger::Debt* EnergyLedger::DebtAt(Core::Coord cell) {
    for (Debt& debt : _debts)
        if (debt.Cell == cell) return &debt;
    return nullptr;
}

Engine::Vector3 EnergyLedger::WorldOf(Core::Coord cell) const {
    if (!_board) return {};
    return _board->GetTransform().TransformPoint(_board->CellToLocal(cell));
}

void EnergyLedger::Play(const Engine::Shared<Engine::AudioClip>& clip) const {
    if (_cue) _cue(clip);
}

// Reached only from OnDissolved, after its check that the motes and the HUD exist; _motes is used
// here without another.
void EnergyLedger::Open(const Core::ResolutionStep& step) {
    _step = &step;
    Play(ResolvedCue());
    for (const Core::AnswerEvent& answer : step.Answers) {
        Play(AnsweredCue());
        Debt* debt = DebtAt(answer.At);
        if (!debt) {
            _debts.push_back({answer.At, 0, 0, _nextId++});
            debt = &_debts.back();
        }
        // An answer needing 5 stones with a shortfall of 2 owes 3 stones' worth, which is 9 motes
        // at 3 per stone. A second answer at the same cell adds to the same debt.
        debt->Owed += std::max(0, answer.RequiredStones - answer.Shortfall) * _motes->PerStone;
        if (answer.Shortfall >= 1)
            _motes->ToRect(WorldOf(answer.At), PlayerBar(), _harm, answer.Damage, 0.22f);
    }
}

void EnergyLedger::OnDissolved(const Core::ResolutionStep& step, Core::Coord at, Core::StoneType type,
                               Engine::Vector3 world) {
    if (!_motes || !_hud) return;
    if (&step != _step) Open(step);
    // The dissolving cell loses its own affliction and debt before the motes are shared out, so
    // none are sent to a stone that is going away.
    Lift(at, false);
    const Engine::Colour tint = Accent(type);
    int left = _motes->PerStone;
    std::vector<std::pair<std::uint64_t, int>> unsent;
    for (Debt& debt : _debts) {
        if (left <= 0) break;
        if (debt.Owed < 1) continue;
        // Debts are paid oldest first: with 3 motes and debts of 2 and 4, the first takes 2 and
        // the second 1, which leaves nothing for the orb or the vessel.
        const int n = std::min(left, debt.Owed);
        // The motes may outlive this ledger; they only call back while it lives.
        auto landed = [self = Engine::Ref<EnergyLedger>(this), id = debt.Id] {
            if (self) self->Landed(id);
        };
        StoneView* view = _board ? _board->At(debt.Cell) : nullptr;
        if (view)
            _motes->ToBoard(world, &view->Owner(), tint, n, landed);
        else
            _motes->ToBoard(world, WorldOf(debt.Cell), tint, n, landed);
        // Settling waits until the loop is over, because Landed can erase from _debts while the
        // loop still walks it.
        if (!_motes->CanSend(n)) unsent.emplace_back(debt.Id, n);
        debt.Owed -= n;
        debt.InFlight += n;
        left -= n;
    }
    // Motes the layer will not fly never land: settle them now, or the threat would stay for good.
    for (const auto& [id, n] : unsent)
        for (int i = 0; i < n; ++i) Landed(id);
    if (left <= 0) return;
    int orbShare = 0;
    // The half rounds down, so 3 motes left give the orb 1 and the vessel 2. A single mote is not
    // split and goes to the vessel.
    if (_orb && Core::StoneTypes::FeedsTheAttack(type) && left != 1) {
        orbShare = left / 2;
        _motes->ToOrb(world, _orb.Get(), type, tint, orbShare);
    }
    if (left - orbShare >= 1) {
        if (PoolVessel* vessel = VesselOf(_hud.Get(), type))
            _motes->ToVessel(world, vessel, type, tint, left - orbShare);
    }
}

void EnergyLedger::Landed(std::uint64_t id) {
    const auto it =
        std::find_if(_debts.begin(), _debts.end(), [id](const Debt& debt) { return debt.Id == id; });
    // The debt may be gone already, lifted when its cell dissolved or cleared with its board; a
    // late mote then changes nothing.
    if (it == _debts.end()) return;
    it->InFlight = std::max(0, it->InFlight - 1);
    // Both counts must reach zero: a debt whose sent motes have all landed keeps its threat while
    // more are owed. Lift takes the cell by value, as it erases the very debt that holds it.
    if (it->InFlight == 0 && it->Owed <= 0) Lift(it->Cell, false);
}

void EnergyLedger::Lift(Core::Coord at, bool detonated) {
    std::erase_if(_debts, [at](const Debt& debt) { return debt.Cell == at; });
    // The mark is released only while the shown cell still has an affliction, so lifting the same
    // cell twice releases it once.
    if (!_shown || !_shown->InBounds(at) || !(*_shown)[at].Affliction.Exists()) return;
    (*_shown)[at] = (*_shown)[at].Cleansed();
    ReleaseMark(at, detonated);
}

void EnergyLedger::OnFell(const Core::ResolutionStep& step) {
    if (!_shown || step.Falls.empty()) return;
    std::vector<Core::Cell> taken;
    taken.reserve(step.Falls.size());
    const Core::Board& shown = *_shown;
    // One fall outside the shown board drops the whole step before any cell or debt has moved.
    for (const Core::Fall& fall : step.Falls)
        if (!shown.InBounds(fall.From) || !shown.InBounds(fall.To)) return;
    // All falling cells are read before any is written. With falls from 1 to 2 and from 2 to 3,
    // moving them in place could overwrite the second stone before it was read.
    for (const Core::Fall& fall : step.Falls) taken.push_back((*_shown)[fall.From]);
    for (const Core::Fall& fall : step.Falls) (*_shown)[fall.From] = Core::Cell::EmptyCell;
    for (std::size_t i = 0; i < step.Falls.size(); ++i) (*_shown)[step.Falls[i].To] = taken[i];
    // Each debt follows one fall at most, so the same two falls take a debt from 1 to 2 and not on
    // to 3.
    for (Debt& debt : _debts) {
        const auto fall = std::find_if(step.Falls.begin(), step.Falls.end(),
                                       [&](const Core::Fall& f) { return f.From == debt.Cell; });
        if (fall != step.Falls.end()) debt.Cell = fall->To;
    }
}

// The threat is lifted even without motes or damage; only the flight to the player's bar depends
// on them.
void EnergyLedger::Detonate(Core::Coord at, int damage) {
    Lift(at, true);
    if (!_motes) return;
    if (damage >= 1 && _hud) _motes->ToRect(WorldOf(at), PlayerBar(), _harm, damage, 0);
}

Engine::Shared<Engine::AudioClip> EnergyLedger::ResolvedCue() const {
    return _hud ? _hud->PatternResolvedCue : nullptr;
}

Engine::Shared<Engine::AudioClip> EnergyLedger::AnsweredCue() const {
    return _hud ? _hud->ThreatAnsweredCue : nullptr;
}

Engine::RectTransform* EnergyLedger::PlayerBar() const {
    return _hud ? _hud->PlayerBar.Get() : nullptr;
}

Engine::Colour EnergyLedger::Accent(Core::StoneType type) const {
    return _hud && _hud->Catalog ? _hud->Catalog->Accent(type) : Engine::Colour::White();
}

PoolVessel* EnergyLedger::VesselOf(const BoardHud* hud, Core::StoneType type) {
    const int index = Core::StoneTypes::IndexOf(type);
    if (!hud || index < 0 || index >= static_cast<int>(hud->PoolVessels.size())) return nullptr;
    return hud->PoolVessels[static_cast<std::size_t>(index)].Get();
}

void EnergyLedger::ReleaseMark(Core::Coord at, bool detonated) const {
    if (ThreatMarks* marks = _board ? _board->Threats() : nullptr) marks->Release(at, detonated);
}

}  // namespace Ombrel::Game
