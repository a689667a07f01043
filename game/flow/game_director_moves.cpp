// The director's road of a move, the end of a weave on request, the playback of every resolution
// and the reward callouts.
#include <cstdio>
#include <exception>
#include <utility>

#include "engine/log/log.h"

#include "engine/runtime/world.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/board/camera_shake.h"
#include "game/flow/audio_bed.h"
#include "game/flow/game_director.h"
#include "game/hud/attack_orb.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/storage/career_store.h"

namespace Ombrel::Game {

void GameDirector::OnMoveCommitted(Core::Coord from, Core::Coord to, float launchSpeed) {
    RequestMove(from, to, launchSpeed);
}

void GameDirector::RequestMove(Core::Coord from, Core::Coord to, float launchSpeed) {
    if (!_session || !Ready()) return;
    if (Gate && !Gate(from, to)) {
        HoldTheBoard(RefuseAtTheGate(from, to, launchSpeed));
        return;
    }
    if (_ledger) _ledger->Snapshot(_session->Board());
    HoldBoss();
    Core::MoveOutcome outcome = _session->Submit(Tick(), from, to);
    HoldTheBoard(ApplyMove(std::move(outcome), from, to, launchSpeed));
}

void GameDirector::HoldTheBoard(Engine::Routine routine) {
    _lockHolder = StartRoutine(std::move(routine));
}

void GameDirector::LockInput(bool locked) {
    if (Input) Input->Locked = locked;
    // The stuck-lock guard times one lock: a move or weave end taken before the next Update would
    // otherwise add the next lock to this one, and a quick player's chain would trip the guard.
    if (!locked) _lockedFor = 0;
}

GameDirector::Busy::Busy(GameDirector& director, bool GameDirector::*flag, void (GameDirector::*end)(),
                         const char* what)
    : _director(director), _end(end) {
    director.*flag = true;
    director.LockInput(true);
    director.Progress(what);
}

GameDirector::Busy::~Busy() {
    try {
        End();
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

void GameDirector::Busy::End() {
    if (const auto end = std::exchange(_end, nullptr); end && !_director.IsDestroying()) (_director.*end)();
}

void GameDirector::EndMove() {
    _animating = false;
    LockInput(_stageOver);
    // A closing move stopped before its resolution played still owes the resolution's end steps.
    if (_playing && !_resolving) EndPlayback();
}

void GameDirector::EndSlide() {
    ShowWeave();
    _animating = false;
    LockInput(false);
}

Engine::Routine GameDirector::RefuseAtTheGate(Core::Coord from, Core::Coord to, float launchSpeed) {
    const Busy busy(*this, &GameDirector::_animating, &GameDirector::EndMove, "a refused move's return");
    Cue(&AudioCues::MoveRefused);
    if (Board) co_await Board->PlayReturn(from, to, true, launchSpeed);
}

Engine::Routine GameDirector::ApplyMove(Core::MoveOutcome outcome, Core::Coord from, Core::Coord to,
                                        float launchSpeed) {
    Busy busy(*this, &GameDirector::_animating, &GameDirector::EndMove, "a move");
    const bool resolves = outcome.Verdict == Core::MoveVerdict::ClosingMove ||
                          outcome.Verdict == Core::MoveVerdict::ForcedClose;
    if (resolves) _playing = Playback{outcome};
    switch (outcome.Verdict) {
        case Core::MoveVerdict::Rejected:
            ReleaseBoss();
            Cue(&AudioCues::MoveRefused);
            if (Board) co_await Board->PlayReturn(from, to, true, launchSpeed);
            break;
        case Core::MoveVerdict::Accepted:
        case Core::MoveVerdict::Fusion:
            ReleaseBoss();
            Cue(&AudioCues::StoneMoved);
            if (_ledger) _ledger->Swap(from, to);
            if (Board) co_await Board->PlayCommitSwap(from, to, launchSpeed);
            ShowWeave();
            break;
        case Core::MoveVerdict::ClosingMove:
            Cue(&AudioCues::StoneMoved);
            if (_ledger) _ledger->Swap(from, to);
            if (Board) co_await Board->PlayCommitSwap(from, to, launchSpeed);
            break;
        case Core::MoveVerdict::ForcedClose:
            Cue(&AudioCues::MoveRefused);
            if (Board) co_await Board->PlayReturn(from, to, false, launchSpeed);
            break;
        default:
            break;
    }
    // The resolution raises MovePlayed with the move's own outcome.
    if (resolves) {
        _animating = false;
        co_await PlayResolution(std::move(outcome));
        co_return;
    }
    busy.End();
    MovePlayed.Raise(outcome);
}

Engine::Routine GameDirector::SlideHome(Core::Coord from, Core::Coord to) {
    const Busy busy(*this, &GameDirector::_animating, &GameDirector::EndSlide, "a drag's slide home");
    if (Board) co_await Board->PlayReturn(from, to, false, 0);
}

bool GameDirector::WouldRefuse(Core::Coord from, Core::Coord to) {
    if (!_session) return false;
    if (Gate && !Gate(from, to)) return true;
    const Core::MoveVerdict verdict = _session->Preview(from, to);
    return verdict == Core::MoveVerdict::Rejected || verdict == Core::MoveVerdict::ForcedClose;
}

bool GameDirector::IsImmovable(Core::Coord cell) const {
    if (!_session) return false;
    if (_session->Weave().IsBound(cell)) return true;
    const Core::Board& board = _session->Board();
    return board.InBounds(cell) && board[cell].Affliction.IsFrozen();
}

StoneView::Mood GameDirector::RestingMood(Core::Coord cell) const {
    return Board ? Board->MarkOf(cell) : StoneView::Mood::Idle;
}

void GameDirector::OnMoveAbandoned(Core::Coord from, Core::Coord to) {
    if (!_session || !Ready()) return;
    HoldTheBoard(SlideHome(from, to));
}

void GameDirector::ResolveNow() {
    // Refused like a move: after the fight ends, in a stage change or while paused a weave end
    // would reach the session behind the player's back.
    if (!_session || !Ready() || !_session->Weave().IsWeaving()) return;
    if (_ledger) _ledger->Snapshot(_session->Board());
    HoldBoss();
    HoldTheBoard(PlayResolution(_session->EndWeave(Tick())));
}

Engine::Routine GameDirector::PlayResolution(Core::MoveOutcome outcome) {
    // Counted as held: the move road and a weave end hold the bar before the session call; a
    // resolution the clock closed finds no hold, and the bar's count stays at 0.
    _playing = Playback{std::move(outcome)};
    _stepsShown = 0;
    const Busy busy(*this, &GameDirector::_resolving, &GameDirector::EndPlayback,
                    "the resolution's playback");
    _cascades = 0;
    if (AudioBed::Live) AudioBed::Live->Ducked = true;
    if (Board) Board->SetBound(nullptr, nullptr);
    SetWindow(0, 0);
    // A copy: the playback's record outlives any change to the director's.
    const std::optional<Core::ResolutionResult> result = _playing->Outcome.Resolution;
    _lastResolution = result;
    if (Board && result) {
        Progress("the board view's playback");
        co_await Board->PlayResolution(*result, _session->Board());
    }
    if (Motes) {
        Progress("the wait for the energy motes");
        for (float waited = 0; Motes && Motes->InFlight() > 0 && waited < 2.0f; waited += FrameSeconds())
            co_await Engine::NextFrame();
    }
    if (Orb) {
        if (Orb->Charge > Orb->ChargeForFull && Callout) Callout->Slam("Extra charge", Gold);
        if (Orb->Charge >= 1) {
            Progress("the attack orb's blow");
            Cue(&AudioCues::AttackFired);
            co_await Orb->Fire();
            Cue(&AudioCues::AttackLanded);
            if (Shake) Shake->Kick(1);
        }
    }
    ReleaseBoss();
    _playing->Held = false;
    if (result && result->Totals.Damage >= 1 && Backdrop) Backdrop->Hit();
    ShowTotals();
    NoteResolution();
    if (result && Callout) {
        if (result->BoardReformed) {
            Callout->Slam("The Weave re-forms", Parchment);
            Cue(&AudioCues::Reshuffle);
        } else if (result->MultiplierPct != 100) {
            char text[32];
            std::snprintf(text, sizeof text, "×%.1f", result->MultiplierPct / 100.0);
            Callout->Slam(text, Gold);
        }
    }
}

void GameDirector::NoteResolution() {
    if (!_playing || _playing->Noted || !_session) return;
    _playing->Noted = true;
    _tally.Note(_playing->Outcome);
    _tally.NotePools(_session->Totals, _session->Rules().PoolCapacity);
}

void GameDirector::EndPlayback() {
    if (!_playing) {
        _resolving = false;
        return;
    }
    // A playback cut short still counts in the run.
    NoteResolution();
    const Playback played = std::move(*_playing);
    _playing.reset();
    if (played.Held) ReleaseBoss();
    _resolving = false;
    if (_session && _session->Encounter()) _session->Thaw(Tick());
    // The boss's fall (or the player's) may wait in the boss events; decide the stage's end now, so
    // no move, tap or reward slips into the frame after the fight is over.
    DrainBossEvents();
    LockInput(_stageOver);
    if (AudioBed::Live) AudioBed::Live->Ducked = false;
    _boundSeen = 0;
    if (!_stageOver) {
        Cue(&AudioCues::UnlockTick);
        SayRewards(Reward());
    }
    MovePlayed.Raise(played.Outcome);
}

std::vector<Core::Challenge> GameDirector::Reward(bool save) {
    std::vector<Core::Challenge> earned = _career.Absorb(_tally.Take());
    if (!earned.empty() || save) _careerSaved = CareerStore::Save(_career);
    return earned;
}

std::string GameDirector::RewardText(const std::vector<Core::Challenge>& earned, float size) {
    if (earned.empty()) return {};
    int points = 0;
    std::string list;
    for (std::size_t i = 0; i < earned.size(); ++i) {
        points += earned[i].Points;
        if (i >= 3) continue;
        if (i > 0) list += "\n";
        list += earned[i].Title;
    }
    if (earned.size() > 3) list += "\nand " + std::to_string(earned.size() - 3) + " more";
    return "+" + std::to_string(points) + (points == 1 ? " skill point" : " skill points") +
           "\n<size=" + std::to_string(static_cast<int>(size * 100)) + "%>" + list + "</size>";
}

void GameDirector::SayRewards(const std::vector<Core::Challenge>& earned) {
    const std::string text = RewardText(earned, 0.6f);
    if (!text.empty() && Callout) Callout->Slam(text, Gold);
}

}  // namespace Ombrel::Game
