#pragma once
// The board scene's controlling component and the only clock of the rules. It owns the run's
// BoardSession for the whole run, advances it on the board tick, feeds it the player's moves, weave
// ends and pool uses, and plays every result through the board's views and the HUD.
//
// One class over several files by concern: game_director.cpp (start, the frame, pause, hint, the
// stuck-lock guard, the career kept when the game may go, the calls on the views),
// game_director_moves.cpp (the move road and resolution playback),
// game_director_boss.cpp (boss-event feedback), game_director_pools.cpp (pool spending) and
// game_director_stages.cpp (stage end, the next boss, the run's entrance).
//
// Every scene reference may be missing; a missing one skips its look and changes nothing in the
// rules. Only the board view, the board input and the session are needed to play.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_session.h"
#include "core/boss_script.h"
#include "core/move_outcome.h"
#include "core/pool_outcome.h"
#include "core/progression/career.h"
#include "core/progression/run_tally.h"
#include "core/resolution_result.h"
#include "core/run_score.h"
#include "engine/math/colour.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/subscription.h"
#include "game/board/impact_anchors.h"
#include "game/board/stone_view.h"
#include "game/flow/audio_cues.h"
#include "game/flow/energy_ledger.h"
#include "game/hud/boss_look.h"
#include "game/hud/strike_fx.h"
#include "game/storage/run_ledger_store.h"

namespace Ombrel::Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Sprite;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

class AttackOrb;
class BoardCamera;
class BoardFrame;
class BoardHud;
class BoardInput;
class BoardVeil;
class BoardView;
class BossBackdrop;
class BossBar;
class BossCast;
class Callout;
class CameraShake;
class EnergyMotes;
class HintGlimmer;
class PauseScreen;
class PoolVessel;
class ThreatMarks;

class GameDirector : public Engine::Component {
  public:
    // How one pool use is shown: the callout, the strike's look and target, its sounds.
    struct Blow {
        std::string Word;
        Engine::Shared<Engine::AudioClip> Cast;
        Engine::Ref<Engine::RectTransform> Target;
        StrikeFx::Kind Kind = StrikeFx::Kind::Slash;
        Engine::Colour Tint = Engine::Colour::White();
        Engine::Shared<Engine::AudioClip> Landed;
        bool PulseBoard = false;
    };

    static constexpr Engine::Colour Parchment{0.96f, 0.91f, 0.80f, 1};
    static constexpr Engine::Colour Gold{1, 0.82f, 0.38f, 1};
    // Closes the run's lines when its record or the career could not be written.
    static constexpr std::string_view UnsavedText = "This run could not be saved";

    // Scene references; set by the scene builder, none by default.
    Engine::Ref<BoardView> Board;
    Engine::Ref<BoardFrame> Frame;
    Engine::Ref<BoardInput> Input;
    Engine::Ref<BoardHud> Hud;
    Engine::Ref<BoardCamera> CameraFit;
    Engine::Ref<BossBar> Boss;
    Engine::Ref<BossBackdrop> Backdrop;
    Engine::Ref<BossCast> Cast;
    Engine::Ref<Game::Callout> Callout;
    Engine::Ref<StrikeFx> Strikes;
    Engine::Ref<Engine::RectTransform> BossAnchor, BoardAnchor;
    Engine::Ref<PauseScreen> Pause;
    Engine::Ref<Engine::Button> PauseButton;
    Engine::Ref<BoardVeil> Veil;
    std::vector<BossLook> Bosses;  // one per stage, at index stage − 1
    Engine::Shared<Engine::Sprite> Arena;
    Engine::Ref<Engine::CanvasGroup> HudGroup, Fade;
    Engine::Ref<CameraShake> Shake;
    Engine::Ref<EnergyMotes> Motes;
    Engine::Ref<AttackOrb> Orb;
    Engine::Ref<AudioCues> Audio;
    Engine::Shared<Engine::Sprite> DrainRune;

    // Tunables; seconds of scaled game time unless named.
    float GatherSeconds = 0.38f;
    float FadeInSeconds = 0.7f;
    float EntranceArriveAt = 0.65f;
    float HintDelay = 3;
    float HintHold = 1.7f;
    float HintRepeat = 2.2f;
    bool FightBoss = true;
    std::string FixedSeed;   // a run seed when it is an unsigned 64-bit decimal number
    float LockTimeout = 10;  // seconds of frame steps
    Engine::Colour HarmColour{0.88f, 0.17f, 0.33f, 1};
    float VeilSeconds = 0.45f;

    // Hooks set by the tutorial runner.
    std::function<bool(Core::Coord, Core::Coord)> Gate;
    Engine::Event<const Core::MoveOutcome&> MovePlayed;
    Engine::Event<const Core::PoolOutcome&> PoolSpent;

    // Read-outs.
    Core::BoardSession* Session() { return _session ? &*_session : nullptr; }
    const Core::BoardSession* Session() const { return _session ? &*_session : nullptr; }
    const std::optional<Core::ResolutionResult>& LastResolution() const { return _lastResolution; }
    Core::Career& Career() { return _career; }
    bool Paused() const { return _paused; }
    bool Entering() const { return _entering; }
    // The board tick: whole milliseconds of board time since the run began.
    std::int32_t Tick() const;
    bool Ready() const { return !_resolving && !_animating && !_stageOver && !_ending && !_paused; }
    bool Resolving() const { return _resolving; }
    bool Animating() const { return _animating; }
    bool StageOver() const { return _stageOver; }
    bool Ending() const { return _ending; }
    int StartStage() const { return _startStage; }
    // The frame step the stuck-lock guard and the wait for motes count: the capture step when one
    // is set, else the unscaled frame delta.
    float FrameSeconds() const;
    // The energy ledger, made at start.
    const EnergyLedger* Ledger() const { return _ledger ? &*_ledger : nullptr; }
    // The condition the backdrop's boss transition waits on.
    bool IsBoardCleared() const { return _boardCleared; }

    // The player's moves, weave ends and pool uses; each is dropped while the director is busy.
    void RequestMove(Core::Coord from, Core::Coord to, float launchSpeed);
    void ResolveNow();
    void UsePool(Core::StoneType type) { UsePool(type, false); }
    void UsePool(Core::StoneType type, bool charged);

    // Plays the given session from now on (the board tick is kept).
    void Adopt(Core::BoardSession session);
    // Redraws the HUD totals, the boss bar and the weave from the session.
    void Refresh();
    void NewRun();
    void SetPaused(bool paused);
    void Resume() { SetPaused(false); }

    // The pool road's look, one table for every action and charge.
    Blow Describe(const Core::PoolOutcome& outcome, Engine::Colour colour) const;

    // Text helpers of the callouts.
    static std::string RewardText(const std::vector<Core::Challenge>& earned, float size);
    static std::string Word(int size);
    static std::string Name(const Core::Detonation& detonation);
    static std::string PoolName(Core::StoneType pool);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

  private:
    // game_director_moves.cpp: holds the board for one move or playback routine. It sets the
    // routine's flag and locks the input while it lives, and runs the routine's end steps when it
    // goes, whether the routine returned, threw or was stopped (a stuck lock let go). Nothing more
    // runs while the director itself goes.
    class Busy {
      public:
        Busy(GameDirector& director, bool GameDirector::*flag, void (GameDirector::*end)(), const char* what);
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        ~Busy();
        // Runs the end steps now, ahead of what follows them; later calls do nothing.
        void End();

      private:
        GameDirector& _director;
        void (GameDirector::*_end)();
    };

    // The resolution being played, kept so its end steps can run however the playback ends.
    struct Playback {
        Core::MoveOutcome Outcome;
        bool Held = true;    // the boss bar is still held for it
        bool Noted = false;  // the run tally has it
    };

    // game_director.cpp
    void Cue(const Engine::Shared<Engine::AudioClip>& clip);
    void Cue(Engine::Shared<Engine::AudioClip> AudioCues::*slot);
    Engine::Shared<Engine::AudioClip> ClipOf(Engine::Shared<Engine::AudioClip> AudioCues::*slot) const;
    void ShowWeave();
    void TickNudge();
    void BreakOpenAStuckLock();
    // Something moved while the board is locked: the stuck-lock guard starts counting again.
    void Progress(const char* what);
    // After a stall was broken: the views show the session as it stands.
    void Resync();
    // Keeps what the player did when the game may go: the tally (with a resolution still playing)
    // is absorbed and the career written. The run in play is not finished by it.
    void KeepCareer();
    void ClearHint();
    HintGlimmer* Glimmer() const;
    void HookViews();
    void HookInput();
    void HookVessels();
    const Core::Board& ShownBoard() const;
    static std::optional<std::uint64_t> ParseSeed(const std::string& text);
    // The views of the other layers, each skipped when missing.
    const StoneCatalog* Catalog() const;
    Engine::Ref<Engine::RectTransform> PlayerBar() const;
    Engine::Ref<Engine::RectTransform> BossFill() const;
    Engine::RectTransform* Base();
    void BindBoss();
    void ShowBoss();
    void HoldBoss();
    void ReleaseBoss();
    void ReleaseAllHolds();
    void SayBoss(const std::string& text);
    void ConfigureHud();
    void ConfigureScored();
    void SetWindow(int remainingMs, int windowMs);
    void ShowTotals();
    void ShowTotals(std::int32_t damageShown);
    void ShowThreads();
    const Core::Encounter* EncounterOf() const;
    ThreatMarks* Marks() const;
    void ClearMarks();
    void SyncMarks(const Core::Board& board);
    void ReleaseMark(Core::Coord at, bool detonated);
    void MarksFell(const Core::ResolutionStep& step);
    void PulseMarks();
    void ResetAnchors();
    void FormCast(const Core::BossStep& step);
    void ThrowDrain(Core::StoneType pool, int level);
    void DeflectCast();
    void DrainMotes(PoolVessel* vessel, Core::StoneType pool, int damage);
    void BloodMotes(PoolVessel* vessel, int blood);
    Engine::Routine Discharge(PoolVessel* vessel, Blow blow, std::function<void()> landed);

    // game_director_moves.cpp
    // Starts a routine that locks the board, as the one the stuck-lock guard lets go.
    void HoldTheBoard(Engine::Routine routine);
    void OnMoveCommitted(Core::Coord from, Core::Coord to, float launchSpeed);
    void LockInput(bool locked);
    void OnMoveAbandoned(Core::Coord from, Core::Coord to);
    bool WouldRefuse(Core::Coord from, Core::Coord to);
    bool IsImmovable(Core::Coord cell) const;
    StoneView::Mood RestingMood(Core::Coord cell) const;
    Engine::Routine RefuseAtTheGate(Core::Coord from, Core::Coord to, float launchSpeed);
    Engine::Routine ApplyMove(Core::MoveOutcome outcome, Core::Coord from, Core::Coord to, float launchSpeed);
    Engine::Routine SlideHome(Core::Coord from, Core::Coord to);
    Engine::Routine PlayResolution(Core::MoveOutcome outcome);
    // The end steps of the routines, run by their Busy guards.
    void EndPlayback();
    void EndMove();
    void EndSlide();
    // The run tally notes the resolution in play, once.
    void NoteResolution();
    // Absorbs the run tally into the career, saving it when a challenge was newly completed (or
    // whenever save is set).
    std::vector<Core::Challenge> Reward(bool save = false);
    void SayRewards(const std::vector<Core::Challenge>& earned);

    // game_director_boss.cpp
    void DrainBossEvents();
    void DriveAttack();
    void SoundTheAnchors();
    void SyncDrain();
    void OnStepBegan(const Core::ResolutionStep& step);
    void OnFell(const Core::ResolutionStep& step);
    void ThrowPlaced();
    void OnDrainLanded(Core::StoneType pool);
    const Core::BossStep* NextStep() const;
    PoolVessel* VesselOf(Core::StoneType pool) const;
    Engine::Colour AccentOf(Core::StoneType type) const;
    Engine::Vector3 WorldOf(Core::Coord cell) const;
    Engine::Vector3 Centre(const std::vector<Core::Coord>& cells) const;
    void Say(const std::string& text, Engine::Colour colour);
    void SayAt(const std::string& text, Engine::Colour colour, Engine::Vector3 world);
    void Kick(float strength);

    // game_director_pools.cpp
    Engine::Routine Spend(Engine::Ref<PoolVessel> vessel, Blow blow, bool strikes, bool charged);
    void OnStrikeLanded(const Blow& blow, bool strikes, bool& landed);

    // game_director_stages.cpp
    Engine::Routine EndStage();
    Engine::Routine Enter();
    RunLedgerStore::Outcome RecordRun(const Core::RunScore& score);
    void BeginStage(const Core::BossScript& next, const std::string& extra);
    Engine::Routine LeaveTheBoard();
    Engine::Routine ArriveOnTheBoard();
    void Announce(const std::string& text, Engine::Colour colour, float hold);
    void SetHud(float alpha);
    Engine::Routine FadeHud(float to, float seconds);
    Engine::Routine SlideBase(bool shown, float seconds);
    Engine::Routine LiftFade();
    const BossLook* LookFor(int stage) const;
    float Delta() const;

    std::optional<Core::BoardSession> _session;
    std::optional<Core::ResolutionResult> _lastResolution;
    Core::Career _career;
    bool _careerSaved = true;  // whether the career's latest save was kept
    std::optional<EnergyLedger> _ledger;
    Core::RunTally _tally;

    double _elapsedMs = 0;  // double: a float loses whole milliseconds after a few hours
    bool _paused = false;
    bool _entering = false;
    bool _resolving = false;
    bool _animating = false;
    bool _stageOver = false;
    bool _ending = false;
    float _lockedFor = 0;
    float _idle = 0;
    int _nudges = 0;
    int _cursor = 0;
    std::vector<Core::Coord> _hints;
    int _startStage = 1;
    int _cascades = 0;
    int _boundSeen = 0;
    bool _attackLaunched = false;
    int _attackStepIndex = -1;
    int _attackLandedAt = -1;
    std::vector<Core::Coord> _placed;
    Core::AfflictionKind _placedKind = Core::AfflictionKind::None;
    int _placedLevel = 0;
    ImpactAnchors _anchors;
    std::vector<ImpactAnchors::Anchor> _due;
    bool _boardCleared = false;
    Engine::Ref<Engine::RectTransform> _base;
    Engine::Vector2 _baseHome;
    bool _baseHomeKnown = false;

    // The routine that holds the board locked, what it waits on, and the motes last seen flying.
    std::optional<Playback> _playing;
    Engine::RoutineHandle _lockHolder;
    const char* _waitingOn = "";
    int _stepsShown = 0;
    int _motesSeen = 0;

    // Handlers this director set on the views and on the input, taken away when it goes.
    std::vector<Engine::Subscription> _viewHooks;
    std::vector<Engine::Subscription> _inputHooks;
};

}  // namespace Ombrel::Game
