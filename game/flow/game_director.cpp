// The director's start, run set-up, per-frame step, pause, idle hint and stuck-lock guard.
#include "game/flow/game_director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/hint_finder.h"
#include "core/progression/build.h"
#include "engine/app/launch_options.h"
#include "engine/log/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_camera.h"
#include "game/board/board_frame.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/board/hint_glimmer.h"
#include "game/board/threat_marks.h"
#include "game/board/weave_threads.h"
#include "game/flow/audio_bed.h"
#include "game/flow/run_start.h"
#include "game/flow/stage_debug.h"
#include "game/hud/board_hud.h"
#include "game/hud/board_layout.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/boss_bar.h"
#include "game/hud/boss_cast.h"
#include "game/hud/callout.h"
#include "game/hud/energy_motes.h"
#include "game/hud/pool_vessel.h"
#include "game/hud/strike_fx.h"
#include "game/screens/pause_screen.h"
#include "game/storage/career_store.h"

namespace Ombrel::Game {

// Whole milliseconds of the board clock, rounded down: 1500.9 gives 1500. Update adds nothing to
// _elapsedMs while paused, while a resolution plays or once the stage is over, so deadlines do not
// draw nearer then.
std::int32_t GameDirector::Tick() const {
    // The "never" tick stays out of reach of the board clock.
    constexpr double Last = std::numeric_limits<std::int32_t>::max() - 1;
    return static_cast<std::int32_t>(std::clamp(std::floor(_elapsedMs), 0.0, Last));
}

// A capture step, when set, stands in for the real frame time, so a timer built on this keeps pace
// with the captured frames.
float GameDirector::FrameSeconds() const {
    const Engine::Time& time = GetWorld().GetTime();
    return static_cast<float>(time.CaptureStep() > 0 ? time.CaptureStep() : time.UnscaledDeltaTime());
}

void GameDirector::Cue(const Engine::Shared<Engine::AudioClip>& clip) {
    if (Audio) Audio->Play(clip);
}

// The cue is named by a pointer to member, so a caller can ask for it without first checking that
// Audio is there.
Engine::Shared<Engine::AudioClip> GameDirector::ClipOf(
    Engine::Shared<Engine::AudioClip> AudioCues::*slot) const {
    return Audio ? Audio.Get()->*slot : nullptr;
}

void GameDirector::Cue(Engine::Shared<Engine::AudioClip> AudioCues::*slot) {
    Cue(ClipOf(slot));
}

std::optional<std::uint64_t> GameDirector::ParseSeed(const std::string& text) {
    // Read as the launch option's check reads it.
    return Engine::ReadUnsignedWholeNumber(text);
}

// The order matters: NewRun builds its rules from _career, and Adopt takes the first snapshot
// through _ledger, which it would skip if the ledger were not there yet.
void GameDirector::Start() {
    _ledger.emplace(Board, Hud, Motes, Orb, HarmColour,
                    [this](const Engine::Shared<Engine::AudioClip>& clip) { Cue(clip); });
    _career = CareerStore::Load();
    HookViews();
    NewRun();
}

void GameDirector::HookViews() {
    if (Pause) {
        _viewHooks.push_back(Pause->Resumed.Subscribe([this] { Resume(); }));
        // Leaving for the title, once the player has said so, keeps the run's career so far.
        _viewHooks.push_back(Pause->Left.Subscribe([this] { KeepCareer(); }));
    }
    if (PauseButton) _viewHooks.push_back(PauseButton->OnClick.Subscribe([this] { SetPaused(true); }));
    if (Board) {
        _viewHooks.push_back(
            Board->Dissolved.Subscribe([this](const Core::ResolutionStep& step, Core::Coord at,
                                              Core::StoneType type, Engine::Vector3 world) {
                // Each dissolved stone restarts the stuck-lock timer and leaves the label of what
                // is awaited as it was.
                Progress(_waitingOn);
                if (_ledger) _ledger->OnDissolved(step, at, type, world);
            }));
        _viewHooks.push_back(
            Board->StepBegan.Subscribe([this](const Core::ResolutionStep& step) { OnStepBegan(step); }));
        _viewHooks.push_back(
            Board->Fell.Subscribe([this](const Core::ResolutionStep& step) { OnFell(step); }));
    }
    HookVessels();
}

void GameDirector::OnDestroy() {
    // The callbacks capture this director, so they are let go before it is.
    _viewHooks.clear();
    _inputHooks.clear();
}

// Adopt calls this for each session, so it has to replace the director's own earlier hooks as well
// as handlers set by others.
void GameDirector::HookInput() {
    if (!Input) return;
    // Taken away first: a new hold on the same callback would otherwise be cleared by the old one.
    _inputHooks.clear();
    Input->Board = Board.Get();
    // The director's handlers replace whatever was there.
    Input->MoveCommitted.Clear();
    Input->MoveAbandoned.Clear();
    _inputHooks.push_back(
        Input->MoveCommitted.Subscribe([this](Core::Coord from, Core::Coord to, float launchSpeed) {
            OnMoveCommitted(from, to, launchSpeed);
        }));
    _inputHooks.push_back(Input->MoveAbandoned.Subscribe(
        [this](Core::Coord from, Core::Coord to) { OnMoveAbandoned(from, to); }));
    _inputHooks.push_back(Engine::Assign(*Input, &BoardInput::RestingMood,
                                         [this](Core::Coord cell) { return RestingMood(cell); }));
    _inputHooks.push_back(Engine::Assign(*Input, &BoardInput::IsImmovable,
                                         [this](Core::Coord cell) { return IsImmovable(cell); }));
    _inputHooks.push_back(
        Engine::Assign(*Input, &BoardInput::WouldRefuse,
                       [this](Core::Coord from, Core::Coord to) { return WouldRefuse(from, to); }));
    Input->Locked = false;
}

void GameDirector::NewRun() {
    // A FixedSeed that does not parse as a whole number falls back to the clock, so such a run
    // differs from one start to the next.
    const std::uint64_t seed =
        ParseSeed(FixedSeed).value_or(static_cast<std::uint64_t>(GetWorld().GetTime().UtcNowTicks()));
    const Core::Build build = Core::Build::Of(&_career);
    Core::BoardSession session = Core::BoardSession::Start(seed, build.Apply(Core::Ruleset{}));
    session.Log().SetBuildId(build.Serialize());
    _elapsedMs = 0;
    if (FightBoss && !RunStart::InTutorial()) {
        session.BeginEncounter(Core::BossScript::Stage(1), 0);
        // A later start still passes through the earlier stages: with 3 wanted, the session begins
        // stage 1, then moves to 2 and 3, all at tick 0 to match the clock reset above. A number
        // beyond Stages stops at the last one.
        const int last = std::max(RunStart::Stage, StageDebug::Wanted());
        for (int stage = 2; stage <= last && stage <= Core::BossScript::Stages; ++stage)
            session.NextStage(Core::BossScript::Stage(stage), 0);
    }
    // Read here because the session is moved away in the call to Adopt.
    _startStage = session.Stage();
    const bool entrance = RunStart::TakeEntrance();
    Adopt(std::move(session));
    // Comes after Adopt, which clears _entering and sets up the views for the new session.
    if (entrance && FightBoss && !RunStart::InTutorial()) StartRoutine(Enter());
}

// Puts a session in place and brings everything shown in line with it. The session is stored first
// because the boss, HUD and board calls below read it, and the flags are cleared before HookInput
// unlocks the input, so no lock of the previous session carries over.
void GameDirector::Adopt(Core::BoardSession session) {
    _session = std::move(session);
    _resolving = _animating = _stageOver = _ending = false;
    _entering = false;
    _idle = 0;
    _nudges = 0;
    _cascades = 0;
    _boundSeen = 0;
    ResetAnchors();
    BindBoss();
    const Core::Encounter* encounter = _session->Encounter();
    _tally.BeginStage(encounter);
    ConfigureHud();
    // A stage without a look, or whose look has no still, leaves the backdrop's scene as it was.
    if (const BossLook* look = LookFor(_session->Stage()); Backdrop && look && look->Still)
        Backdrop->SetScene(look);
    _attackLaunched = false;
    ClearMarks();
    ClearHint();
    if (Board) Board->Build(_session->Board());
    if (Frame) Frame->Build(_session->Board());
    if (CameraFit) {
        CameraFit->Board = Board.Get();
        CameraFit->Fit();
    }
    HookInput();
    if (_ledger) {
        _ledger->ClearDebts();
        _ledger->Snapshot(_session->Board());
    }
    Refresh();
    SetWindow(0, 0);
    if (Callout) Callout->Clear();
}

// Works through a row of gates. Pause stops everything after the escape key and the backdrop; a
// playing resolution updates only marks and boss; a move animation lets the clock run but does not
// advance the session; a finished stage starts its end routine. Only a frame that passes them all
// advances the session, and a resolution that comes out of it is handed to a playback that holds
// the board.
void GameDirector::Update() {
    if (!_session) return;
    if (GetWorld().GetInput().EscapePressed()) SetPaused(!_paused);
    // Set before the pause check, so the backdrop also freezes on the frame that pauses and thaws
    // on the one that resumes.
    if (Backdrop) Backdrop->Frozen = _paused || _ending || _resolving;
    if (_paused) return;
    TickNudge();
    // Has to run ahead of the returns below: a stalled playback takes the _resolving return every
    // frame, and the guard would never see it.
    BreakOpenAStuckLock();
    if (_ending) return;
    if (_resolving) {
        SyncMarks(ShownBoard());
        ShowBoss();
        return;
    }
    // Once the fight is decided the tick waits for the stage end, so the next boss starts at the
    // tick at which the last one fell.
    if (!_stageOver) _elapsedMs += GetWorld().GetTime().DeltaTime() * 1000.0;
    SyncMarks(_animating ? ShownBoard() : _session->Board());
    SyncDrain();
    if (_animating) return;
    if (_stageOver) {
        StartRoutine(EndStage());
        return;
    }
    // Advance can resolve the weave and change the session's board at once. The copy taken just
    // before is the board the playback starts from.
    if (_ledger) _ledger->Snapshot(_session->Board());
    std::optional<Core::MoveOutcome> outcome = _session->Advance(Tick());
    DrainBossEvents();
    DriveAttack();
    SoundTheAnchors();
    if (outcome && outcome->Resolution) {
        HoldTheBoard(PlayResolution(std::move(*outcome)));
        return;
    }
    const Core::WeaveState& weave = _session->Weave();
    // The deadline is a tick, so the difference is in milliseconds: a deadline of 5200 at tick
    // 4000 leaves 1200. Outside a weave, or with a window below 1, the HUD is given 0.
    const int remaining = weave.IsWeaving() && weave.WindowMs >= 1 ? weave.DeadlineTick - Tick() : 0;
    SetWindow(remaining, weave.WindowMs);
}

// During a playback the session's board is already at the end result, so the ledger's copy is
// preferred. The fallback needs a session.
const Core::Board& GameDirector::ShownBoard() const {
    const Core::Board* shown = _ledger ? _ledger->Shown() : nullptr;
    return shown ? *shown : _session->Board();
}

void GameDirector::SetPaused(bool paused) {
    if (_paused == paused) return;
    // Only opening the pause is refused at a stage's end; closing one still goes through.
    if (paused && (_ending || _stageOver)) return;
    _paused = paused;
    if (Pause) {
        if (paused)
            Pause->Show();
        else
            Pause->Hide();
    }
    if (!Input) return;
    if (paused) {
        Input->Interrupt();
        Input->Locked = true;
        return;
    }
    // The lock is worked out afresh from the flags, not simply cleared: a pause taken in the
    // middle of a playback must not hand the board back before that playback ends.
    Input->Locked = _resolving || _animating || _stageOver || _ending;
    if (_session && _session->Encounter()) _session->Thaw(Tick());
}

void GameDirector::OnApplicationPause(bool paused) {
    if (!paused) return;
    SetPaused(true);
    // A phone may end a background app without a word.
    KeepCareer();
}

void GameDirector::OnApplicationQuit() {
    KeepCareer();
}

// Can run several times in one run, on leaving, on going to the background and again on quitting,
// so its steps have to bear being repeated.
void GameDirector::KeepCareer() {
    if (!_session) return;
    NoteResolution();
    const std::vector<Core::Challenge> earned = Reward(true);
    // The rewards are worked out either way, but are not announced from here once the stage is
    // over.
    if (!_stageOver) SayRewards(earned);
}

void GameDirector::OnApplicationFocus(bool focused) {
    const Engine::BuildInfo& build = GetWorld().Build();
    // Losing focus pauses only outside a development host and a headless run, which carry on in
    // the background. Regaining it does not resume; that is left to the player.
    if (!focused && !build.IsDevelopmentHost() && !build.IsHeadless()) SetPaused(true);
}

void GameDirector::ShowWeave() {
    if (!_session) return;
    const Core::WeaveState& weave = _session->Weave();
    if (Board) Board->SetBound(&weave, &_session->Board());
    ShowThreads();
    const int bound = static_cast<int>(weave.Bound.size());
    // Two patterns bound between calls give one cue. The count is stored when it drops too, so
    // after a weave ends at 3 and the next shows 0, its first pattern sounds again.
    if (_boundSeen < bound) Cue(&AudioCues::PatternBound);
    _boundSeen = bound;
    // The value grows with the bound cells and is full at 12: 6 cells give 0.5, and 15 still give
    // 1.
    if (AudioBed::Live)
        AudioBed::Live->Structure =
            std::clamp(static_cast<float>(weave.BoundCells.size()) / 12.0f, 0.0f, 1.0f);
}

void GameDirector::Refresh() {
    if (!_session) return;
    ShowTotals();
    ShowBoss();
    if (Board) ShowWeave();
}

void GameDirector::ClearHint() {
    if (HintGlimmer* glimmer = Glimmer(); glimmer && glimmer->IsShowing) glimmer->Clear();
}

HintGlimmer* GameDirector::Glimmer() const {
    return Board ? Board->GetComponent<HintGlimmer>() : nullptr;
}

// One timer, _idle, measures both the wait before a hint and the time it stays up, so it is reset
// at each change between the two. The first hint waits HintDelay and later ones HintRepeat, until
// a touch, a pause or a busy board starts the count over.
void GameDirector::TickNudge() {
    HintGlimmer* glimmer = Glimmer();
    if (!glimmer || RunStart::InTutorial()) return;
    if (_resolving || _animating || _stageOver || _ending || _paused || (Input && Input->IsTouching())) {
        _idle = 0;
        _nudges = 0;
        ClearHint();
        return;
    }
    _idle += static_cast<float>(GetWorld().GetTime().DeltaTime());
    if (!glimmer->IsShowing) {
        if (_idle < (_nudges == 0 ? HintDelay : HintRepeat)) return;
        // Reset before the search, so a board that yields no hint is searched again after another
        // full wait and not on every frame.
        _idle = 0;
        Core::HintFinder::Find(&*_session, _hints);
        if (_hints.empty()) return;
        // _cursor moves on with each hint shown, so repeated nudges point at different moves: with
        // 3 hints and a cursor of 4, the one at index 1 shows.
        glimmer->Show(_hints[static_cast<std::size_t>(_cursor) % _hints.size()]);
        ++_nudges;
        ++_cursor;
    } else if (_idle >= HintHold) {
        glimmer->Clear();
        _idle = 0;
    }
}

// Keeps the pointer and not a copy of the text, so the label must outlive the wait, as a string
// literal does.
void GameDirector::Progress(const char* what) {
    _waitingOn = what;
    _lockedFor = 0;
}

// Lets the board go when it has been locked for LockTimeout without a sign of progress. Steps and
// dissolved stones report through Progress; landed motes are noticed here by their falling count.
void GameDirector::BreakOpenAStuckLock() {
    const int motes = Motes ? Motes->InFlight() : 0;
    // Going from 5 motes to 4 counts as a landing, from 4 to 6 does not. The count is kept up
    // while the board is free too, so a new lock does not start from an old figure.
    const bool landed = motes < _motesSeen;
    _motesSeen = motes;
    if (!_resolving && !_animating) {
        _lockedFor = 0;
        return;
    }
    // The guard times a stall, not a lock: a long resolution moves on with every step and mote.
    if (landed) Progress(_waitingOn);
    // Counted by FrameSeconds and not by scaled game time, so a slowed game does not put the guard
    // off. Paused time is left out, as Update returns earlier.
    _lockedFor += FrameSeconds();
    if (_lockedFor < LockTimeout) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", static_cast<double>(LockTimeout));
    std::string stalled = _waitingOn;
    // The step count is added only while a playback still holds its outcome; a stalled move
    // animation is named by its label alone.
    if (_resolving && _playing && _playing->Outcome.Resolution)
        stalled += " after step " + std::to_string(_stepsShown) + " of " +
                   std::to_string(_playing->Outcome.Resolution->Steps.size());
    Engine::Log::Error(std::string("[Ombrel] The board stayed locked for ") + seconds +
                       "s with nothing moving and was let go: " + stalled + " stalled.");
    // The stalled routine's guards run its end steps as it stops; a flag that outlived its routine
    // is let go the same way.
    StopRoutine(std::exchange(_lockHolder, {}));
    if (_resolving) EndPlayback();
    if (_animating) EndMove();
    _lockedFor = 0;
    // A spend that never landed would keep the bar frozen too.
    ReleaseAllHolds();
    // Comes last, when the flags and holds are gone, so that the views are rebuilt for a board
    // that is free again.
    Resync();
}

// Drops whatever the views were halfway through and shows the session as it stands. The board
// view, the ledger's copy and the marks are all set from the same board, so they agree again.
void GameDirector::Resync() {
    if (!_session) return;
    if (Board) Board->Build(_session->Board());
    if (_ledger) _ledger->Snapshot(_session->Board());
    SyncMarks(_session->Board());
    Refresh();
}

// The views of the other layers. Each call is skipped when its view is missing.
const StoneCatalog* GameDirector::Catalog() const {
    return Hud ? Hud->Catalog.get() : nullptr;
}

Engine::Ref<Engine::RectTransform> GameDirector::PlayerBar() const {
    return Hud ? Hud->PlayerBar : Engine::Ref<Engine::RectTransform>{};
}

Engine::Ref<Engine::RectTransform> GameDirector::BossFill() const {
    return Boss ? Boss->BossFill : Engine::Ref<Engine::RectTransform>{};
}

Engine::RectTransform* GameDirector::Base() {
    // Kept once found. While the HUD or its layout is missing, each call looks again and returns
    // null.
    if (!_base && Hud)
        if (BoardLayout* layout = Hud->GetComponent<BoardLayout>()) _base = layout->Base;
    return _base.Get();
}

// Null without a session or without a boss fight. The boss bar calls below pass that null on, so
// it has to be an accepted argument there.
const Core::Encounter* GameDirector::EncounterOf() const {
    return _session ? _session->Encounter() : nullptr;
}

void GameDirector::BindBoss() {
    if (Boss) Boss->Bind(EncounterOf());
}

void GameDirector::ShowBoss() {
    if (Boss) Boss->Show(EncounterOf());
}

void GameDirector::HoldBoss() {
    if (Boss) Boss->Hold(EncounterOf());
}

void GameDirector::ReleaseBoss() {
    if (Boss) Boss->Release(EncounterOf());
}

void GameDirector::ReleaseAllHolds() {
    if (Boss) Boss->LetGo(EncounterOf());
}

void GameDirector::SayBoss(const std::string& text) {
    if (Boss) Boss->Say(text);
}

// Reads the session's rules without a check, so it may run only once _session is set, as Adopt
// does.
void GameDirector::ConfigureHud() {
    if (Hud) Hud->Configure(&_session->Rules());
    ConfigureScored();
}

void GameDirector::ConfigureScored() {
    const Core::Encounter* encounter = EncounterOf();
    if (Hud) Hud->SetScored(encounter && encounter->Script.Scored);
}

void GameDirector::SetWindow(int remainingMs, int windowMs) {
    if (Hud) Hud->SetWindow(remainingMs, windowMs);
}

void GameDirector::ShowTotals() {
    if (Hud && _session) Hud->SetTotals(_session->Totals, _session->WeaveCount());
}

void GameDirector::ShowTotals(std::int32_t damageShown) {
    if (Hud && _session) Hud->SetTotals(_session->Totals, _session->WeaveCount(), damageShown);
}

ThreatMarks* GameDirector::Marks() const {
    return Board ? Board->Threats() : nullptr;
}

void GameDirector::ShowThreads() {
    if (WeaveThreads* threads = Board ? Board->Threads() : nullptr)
        threads->Show(&_session->Weave(), &_session->Board());
}

void GameDirector::ClearMarks() {
    if (ThreatMarks* marks = Marks()) marks->Clear();
}

// Uses _session unchecked as well; Update and Resync both return early without one.
void GameDirector::SyncMarks(const Core::Board& board) {
    if (ThreatMarks* marks = Marks()) marks->Sync(&board, Tick(), &_session->Weave());
}

void GameDirector::ReleaseMark(Core::Coord at, bool detonated) {
    if (ThreatMarks* marks = Marks()) marks->Release(at, detonated);
}

void GameDirector::MarksFell(const Core::ResolutionStep& step) {
    if (ThreatMarks* marks = Marks()) marks->OnFell(step);
}

void GameDirector::PulseMarks() {
    if (ThreatMarks* marks = Marks()) marks->Pulse();
}

void GameDirector::ResetAnchors() {
    _anchors.Reset();
    _due.clear();
}

// A drain is formed as a single cast that carries its pool, and step.Count is left out of it; the
// other kinds use the count and have no pool.
void GameDirector::FormCast(const Core::BossStep& step) {
    if (!Cast) return;
    if (step.Kind == Core::AfflictionKind::Drain)
        Cast->Form(Core::AfflictionKind::Drain, step.Level, 1, step.Pool);
    else
        Cast->Form(step.Kind, step.Level, step.Count);
}

// Without a cast view the landing is reported at once, so what follows a drain still happens when
// nothing can be shown flying. A missing vessel gives the throw a null target.
void GameDirector::ThrowDrain(Core::StoneType pool, int level) {
    PoolVessel* vessel = VesselOf(pool);
    if (!Cast) {
        OnDrainLanded(pool);
        return;
    }
    Cast->ThrowAt(vessel ? vessel->GetComponent<Engine::RectTransform>() : nullptr, pool, level,
                  [this, pool] { OnDrainLanded(pool); });
}

void GameDirector::DeflectCast() {
    if (Cast) Cast->Deflect(1);
}

// The number of motes follows the damage within limits: 2 damage sends 4, 10 sends 10 and 30 sends
// 16.
void GameDirector::DrainMotes(PoolVessel* vessel, Core::StoneType pool, int damage) {
    Engine::Ref<Engine::RectTransform> fill = BossFill();
    if (!Motes || !vessel || !fill) return;
    Motes->Between(vessel->GetComponent<Engine::RectTransform>(), fill.Get(), AccentOf(pool),
                   std::clamp(damage, 4, 16), {}, 0.7f);
}

// Flies the other way from DrainMotes, out of the player's bar and into the vessel, with 4 to 12
// motes.
void GameDirector::BloodMotes(PoolVessel* vessel, int blood) {
    Engine::Ref<Engine::RectTransform> bar = PlayerBar();
    if (!Motes || !vessel || !bar) return;
    Motes->Between(bar.Get(), vessel->GetComponent<Engine::RectTransform>(), HarmColour,
                   std::clamp(blood, 4, 12), {}, 0.3f);
}

// The blow and the callback are taken by value, so they live in the coroutine's own frame while it
// waits.
Engine::Routine GameDirector::Discharge(PoolVessel* vessel, Blow blow, std::function<void()> landed) {
    if (Strikes && vessel && blow.Target) {
        co_await Strikes->Discharge(vessel->GetComponent<Engine::RectTransform>(), blow.Target.Get(),
                                    blow.Tint, blow.Kind, std::move(landed));
        co_return;
    }
    // With no strike to show, the flight time is still waited out, or 0.3 seconds without Strikes,
    // so the routine awaiting this keeps its pace.
    co_await Engine::WaitSeconds(Strikes ? Strikes->FlightSeconds : 0.3f);
}

void GameDirector::HookVessels() {
    if (!Hud) return;
    // Vessels and stone types are matched by position, so the HUD's list has to follow the order
    // of All. Entries beyond the shorter list get no hooks.
    const std::size_t count = std::min(Hud->PoolVessels.size(), Core::StoneTypes::All.size());
    for (std::size_t i = 0; i < count; ++i) {
        PoolVessel* vessel = Hud->PoolVessels[i].Get();
        if (!vessel) continue;
        // Captured by value in the callbacks below, which run long after this loop has ended. A
        // press and a hold reach the same UsePool and differ only in its flag.
        const Core::StoneType type = Core::StoneTypes::All[i];
        _viewHooks.push_back(
            Engine::Assign(*vessel, &PoolVessel::Pressed, [this, type] { UsePool(type, false); }));
        _viewHooks.push_back(
            Engine::Assign(*vessel, &PoolVessel::Held, [this, type] { UsePool(type, true); }));
        _viewHooks.push_back(
            Engine::Assign(*vessel, &PoolVessel::Ignited, [this] { Cue(&AudioCues::PoolIgnite); }));
        _viewHooks.push_back(
            Engine::Assign(*vessel, &PoolVessel::HoldBegan, [this] { Cue(&AudioCues::PoolGather); }));
    }
}

}  // namespace Ombrel::Game
