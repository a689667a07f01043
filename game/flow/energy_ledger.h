#pragma once
// Keeps the board as the player sees it while a move or a resolution plays (the shown board), and
// turns every stone that dissolves on screen into flying energy: first the motes owed to threats the
// step answered, then half of the rest to the attack orb for the attacking types, the remainder to
// the stone type's vessel. A threat answered from afar is lifted when the motes paid to it have
// landed on its stone; one answered through its own cell when that cell dissolves.
//
// A plain object owned by the board director; every view it is given may be missing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/board.h"
#include "core/resolution_result.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"
#include "game/flow/audio_cues.h"

namespace Ombrel::Engine {
class RectTransform;
}

namespace Ombrel::Game {

class AttackOrb;
class BoardHud;
class PoolVessel;
class BoardView;
class EnergyMotes;

// An engine object only for its lifeline: motes in flight hold a Ref to the ledger and call back
// only while it lives.
class EnergyLedger : public Engine::Object {
  public:
    using CueFn = std::function<void(const Engine::Shared<Engine::AudioClip>&)>;

    // Motes owed to one answered threat.
    struct Debt {
        Core::Coord Cell;      // where the answered affliction stands on the shown board
        int Owed = 0;          // motes still to be sent
        int InFlight = 0;      // motes sent and not yet landed
        std::uint64_t Id = 0;  // names the debt to the motes in flight, whose cell may move
    };

    EnergyLedger(Engine::Ref<BoardView> board, Engine::Ref<BoardHud> hud, Engine::Ref<EnergyMotes> motes,
                 Engine::Ref<AttackOrb> orb, Engine::Colour harm, CueFn cue);

    // The shown board becomes a copy of source.
    void Snapshot(const Core::Board& source);
    // An accepted, fusing or closing move swaps on the shown board.
    void Swap(Core::Coord a, Core::Coord b);
    // The board view's Dissolved event.
    void OnDissolved(const Core::ResolutionStep& step, Core::Coord at, Core::StoneType type,
                     Engine::Vector3 world);
    // A step's stones fell: afflictions and debts travel with their stones.
    void OnFell(const Core::ResolutionStep& step);
    // A threat went off on its cell.
    void Detonate(Core::Coord at, int damage);
    // Debts belong to one board; a new board (a new stage, an adopted session) starts with none.
    void ClearDebts() { _debts.clear(); }

    // The HUD's vessel of a pool type; none without a HUD or past its list.
    static PoolVessel* VesselOf(const BoardHud* hud, Core::StoneType type);

    const Core::Board* Shown() const { return _shown ? &*_shown : nullptr; }
    const std::vector<Debt>& Debts() const { return _debts; }

  private:
    void Open(const Core::ResolutionStep& step);
    void Landed(std::uint64_t id);
    void Lift(Core::Coord at, bool detonated);
    Engine::Vector3 WorldOf(Core::Coord cell) const;
    Debt* DebtAt(Core::Coord cell);
    void Play(const Engine::Shared<Engine::AudioClip>& clip) const;
    // The HUD's parts, none without a HUD.
    Engine::Shared<Engine::AudioClip> ResolvedCue() const;
    Engine::Shared<Engine::AudioClip> AnsweredCue() const;
    Engine::RectTransform* PlayerBar() const;
    Engine::Colour Accent(Core::StoneType type) const;
    void ReleaseMark(Core::Coord at, bool detonated) const;

    Engine::Ref<BoardView> _board;
    Engine::Ref<BoardHud> _hud;
    Engine::Ref<EnergyMotes> _motes;
    Engine::Ref<AttackOrb> _orb;
    Engine::Colour _harm;
    CueFn _cue;
    std::optional<Core::Board> _shown;
    const Core::ResolutionStep* _step = nullptr;
    std::vector<Debt> _debts;
    std::uint64_t _nextId = 1;
};

}  // namespace Ombrel::Game
