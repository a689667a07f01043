// The director's stage flow: the end of a stage (the run's end when the player fell, the change to
// the next boss when the boss fell), recording the run, and the run's entrance. The board tick stands
// still from the first step of a stage end or of the entrance until the board has arrived.
#include <algorithm>
#include <chrono>

#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_frame.h"
#include "game/board/board_input.h"
#include "game/board/board_veil.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"
#include "game/hud/boss_backdrop.h"
#include "game/hud/callout.h"
#include "game/storage/run_ledger_store.h"

namespace Ombrel::Game {

namespace {

// Progress through a timed step as 0 to 1: 0.3 s of 0.5 s gives 0.6, and an overshoot stays at 1.
// The floor of 0.01 keeps a zero duration from dividing by zero.
float Share(float t, float seconds) {
    return std::clamp(t / std::max(seconds, 0.01f), 0.0f, 1.0f);
}

}  // namespace

// Stages count from 1 and the list from 0, so stage 1 reads Bosses[0]. A stage without an entry
// gives null, which callers must test. The pointer refers into Bosses and does not outlive a
// change to that list.
const BossLook* GameDirector::LookFor(int stage) const {
    if (stage < 1 || stage > static_cast<int>(Bosses.size())) return nullptr;
    return &Bosses[static_cast<std::size_t>(stage - 1)];
}

void GameDirector::Announce(const std::string& text, Engine::Colour colour, float hold) {
    if (!Callout) return;
    if (Board)
        Callout->SlamAt(text, colour, Board->GetTransform().Position(), hold);
    else
        Callout->Slam(text, colour, hold);
}

float GameDirector::Delta() const {
    return static_cast<float>(GetWorld().GetTime().DeltaTime());
}

// Runs one of two endings. A fallen player, or no encounter at all, leads to the score and the
// title scene; otherwise the board leaves, the next stage is built while it is away, and the board
// returns.
Engine::Routine GameDirector::EndStage() {
    // Stays set until the new board has arrived. The ending that loads the title leaves it set.
    _ending = true;
    if (Input) {
        Input->Locked = true;
        Input->Interrupt();
    }
    ClearHint();
    if (Callout) Callout->Clear();
    const Core::Encounter* encounter = _session->Encounter();
    if (!encounter || encounter->PlayerDown()) {
        if (Veil) Veil->Show(VeilSeconds);
        co_await Engine::WaitSeconds(VeilSeconds);
        const Core::RunScore score = _session->Score(Tick());
        _tally.Note(score);
        // Saved whatever Absorb returns: the counters and the highest stage must outlive the run.
        std::string earned = RewardText(Reward(true), 0.46f);
        // Wrapped only when there is text, so that an empty reward adds no blank line to the
        // callout.
        if (!earned.empty()) earned = "\n<size=60%>" + earned + "</size>";
        bool saved = _careerSaved;
        // A tutorial, or an end without an encounter, gets no ledger entry; whether it counts as
        // saved then rests on _careerSaved alone. For a recorded run both saves must have
        // succeeded.
        if (encounter && !RunStart::InTutorial()) {
            const RunLedgerStore::Outcome recorded = RecordRun(score);
            if (recorded.Rank == 1) earned = "\n<size=46%>Your best run</size>" + earned;
            saved = saved && recorded.Saved;
        }
        // The log says why; the player learns at least that this run is not kept.
        if (!saved) earned += "\n<size=46%>" + std::string(UnsavedText) + "</size>";
        // Waves is shown one higher, so 0 completed reads "wave 1". Survival time drops the
        // fraction: 95999 ms reads "95 s".
        if (score.Scored) {
            Announce("<size=60%>The Weave slips</size>\nScore " + std::to_string(score.Damage) +
                         "\n<size=46%>wave " + std::to_string(score.Waves + 1) + " \u00b7 " +
                         std::to_string(score.SurvivedMs / 1000) + " s</size>" + earned,
                     HarmColour, 5);
        } else {
            Announce("The Weave slips" + earned, HarmColour, 3);
        }
        // Outlasts the callout's hold by 0.4 s in both cases, 5 against 5.4 and 3 against 3.4,
        // before the scene is replaced.
        co_await Engine::WaitSeconds(score.Scored ? 5.4 : 3.4);
        GetWorld().LoadScene(AppScenes::Title);
        co_return;
    }
    // Stage and reward are read before BeginStage moves the session on; the reward text travels
    // along and appears under the next boss's name.
    const int stage = _session->Stage();
    std::string earned = RewardText(Reward(), 0.46f);
    if (!earned.empty()) earned = "\n<size=60%>" + earned + "</size>";
    const Core::BossScript next = Core::BossScript::Stage(stage + 1);
    // Must be reset before the transition starts, because the transition polls it through the
    // callback. A value left true by the previous stage would report the board as gone while it is
    // still leaving.
    _boardCleared = false;
    bool transition = false;
    if (Backdrop) {
        const BossLook* look = LookFor(stage);
        const BossLook* nextLook = LookFor(stage + 1);
        // The fallen boss's own defeat clip comes first, then the next boss's appearance, then an
        // empty clip when neither look offers one.
        Engine::Shared<Engine::VideoClip> once = look && look->Defeated ? look->Defeated
                                                 : nextLook             ? nextLook->Appears
                                                                        : Engine::Shared<Engine::VideoClip>{};
        std::optional<BossLook> wanted;
        if (nextLook) wanted = *nextLook;
        StartRoutine(Backdrop->Transition(once, wanted, [this] { return IsBoardCleared(); }));
        transition = true;
    }
    co_await LeaveTheBoard();
    _boardCleared = true;
    if (transition) {
        bool cued = false;
        // Waits out the transition and plays its cue once, on the first frame seen past the
        // Waiting phase. Backdrop is tested each time round because it may vanish between frames.
        while (Backdrop && Backdrop->Transitioning()) {
            if (!cued && Backdrop->Phase() != BossBackdrop::TransitionPhase::Waiting) {
                Cue(&AudioCues::StageTransition);
                cued = true;
            }
            co_await Engine::NextFrame();
        }
    } else {
        // Without a backdrop there is no transition to wait for, so a fixed pause takes its place.
        co_await Engine::WaitSeconds(4);
    }
    BeginStage(next, earned);
    // The stage reached is kept at once, whatever it completes.
    _tally.NoteEncounter(_session->Encounter(), _session->Stage());
    SayRewards(Reward(true));
    co_await ArriveOnTheBoard();
    // BeginStage leaves the input locked; it opens only here, once the board has arrived.
    if (Input) Input->Locked = false;
    _ending = false;
}

RunLedgerStore::Outcome GameDirector::RecordRun(const Core::RunScore& score) {
    Core::RunRecord run;
    const Engine::Time& time = GetWorld().GetTime();
    run.Id = time.UtcNowTicks();
    const std::int64_t now = time.UtcNowTicks();
    // Ticks are 10,000,000 to the second, so 25,000,000 ticks past the Unix epoch become 2 s. Id
    // keeps the full tick count.
    run.When =
        std::chrono::sys_seconds(std::chrono::seconds((now - Engine::Time::UnixEpochTicks) / 10'000'000));
    run.StartStage = _startStage;
    run.Stage = _session->Stage();
    run.Ms = Tick();
    run.Scored = score.Scored;
    run.Score = score.Damage;
    run.Waves = score.Waves;
    run.Escalation = score.Escalation;
    run.Seed = _session->Log().Seed();
    run.BuildId = _session->Log().BuildId();
    // The log is brought up to the current tick before its pointer goes to the store.
    _session->Log().Touch(Tick());
    return RunLedgerStore::Record(run, &_session->Log());
}

// Builds the next stage while the board is off screen. NextStage must run before the tally,
// ledger, board and frame are set up, since they all read the encounter or board it puts in place.
// The caller brings the board in and unlocks the input.
void GameDirector::BeginStage(const Core::BossScript& next, const std::string& extra) {
    _stageOver = false;
    _cascades = 0;
    ResetAnchors();
    _boundSeen = 0;
    _session->NextStage(next, Tick());
    _tally.BeginStage(_session->Encounter());
    if (_ledger) {
        // Debts from the old board mean nothing on the new one, so they go before the fresh
        // snapshot is taken.
        _ledger->ClearDebts();
        _ledger->Snapshot(_session->Board());
    }
    Cue(&AudioCues::BossSpawn);
    ClearMarks();
    if (Board) Board->Build(_session->Board());
    if (Frame) Frame->Build(_session->Board());
    BindBoss();
    ConfigureScored();
    ShowTotals();
    SetWindow(0, 0);
    if (Callout) {
        Callout->Clear();
        Callout->Slam(next.Name + " rises" + extra, Parchment, 1.6f);
    }
    if (Input) Input->Locked = true;
    // The weave the boss's fall dropped leaves no threads, auras or raised bed over the new board.
    ShowWeave();
}

// The base slides and the frame fades alongside the board, but only the board's own exit is
// awaited. Without a board the duration is 0 and the base jumps to its hidden place.
Engine::Routine GameDirector::LeaveTheBoard() {
    ClearMarks();
    const float seconds = Board ? Board->LeaveDuration : 0;
    StartRoutine(SlideBase(false, seconds));
    if (Frame) StartRoutine(Frame->Fade(0, seconds + 0.35f));
    if (Board) co_await Board->PlayLeave();
    if (Frame) Frame->SetAlpha(0);
}

// The counterpart of LeaveTheBoard: base and frame take as long as the board's arrival, and the
// frame ends at full alpha.
Engine::Routine GameDirector::ArriveOnTheBoard() {
    const float seconds = Board ? Board->ArriveDuration : 0;
    StartRoutine(SlideBase(true, seconds));
    if (Frame) StartRoutine(Frame->Fade(1, seconds));
    if (Board) co_await Board->PlayArrive();
    if (Frame) Frame->SetAlpha(1);
}

// The HUD takes input only when practically opaque; at alpha 0.5 it is visible but inert.
void GameDirector::SetHud(float alpha) {
    if (!HudGroup) return;
    HudGroup->Alpha = alpha;
    HudGroup->Interactable = alpha > 0.99f;
    HudGroup->BlocksRaycasts = alpha > 0.99f;
}

Engine::Routine GameDirector::FadeHud(float to, float seconds) {
    if (!HudGroup) co_return;
    const float from = HudGroup->Alpha;
    for (float t = 0; t < seconds;) {
        t += Delta();
        // Only the alpha moves during the fade. The interaction flags keep their old state until
        // SetHud settles them at the end.
        if (HudGroup) HudGroup->Alpha = from + (to - from) * Engine::SmoothStep(Share(t, seconds));
        co_await Engine::NextFrame();
    }
    SetHud(to);
}

// Fades from the present alpha, not from a fixed 1, and keeps blocking clicks until fully clear.
// Fade is tested again after every wait.
Engine::Routine GameDirector::LiftFade() {
    if (!Fade) co_return;
    const float from = Fade->Alpha;
    for (float t = 0; t < FadeInSeconds;) {
        t += Delta();
        if (Fade) Fade->Alpha = from * (1 - Share(t, FadeInSeconds));
        co_await Engine::NextFrame();
    }
    if (!Fade) co_return;
    Fade->Alpha = 0;
    Fade->BlocksRaycasts = false;
    Fade->Interactable = false;
}

// Moves the base between its home and a point below it. A duration of 0 skips the loop and places
// it at once, and Base() is asked again each frame so that no stale pointer is kept across a wait.
Engine::Routine GameDirector::SlideBase(bool shown, float seconds) {
    Engine::RectTransform* base = Base();
    if (!base) co_return;
    // The first call takes the current position as home for good, so it must come while the base
    // is still at its resting place.
    if (!_baseHomeKnown) {
        _baseHome = base->AnchoredPosition();
        _baseHomeKnown = true;
    }
    const Engine::Vector2 from = base->AnchoredPosition();
    // Hidden means one full height plus 80 below home: a base 200 high with home y at 0 goes to
    // −280.
    const Engine::Vector2 to =
        shown ? _baseHome : Engine::Vector2{_baseHome.x, _baseHome.y - base->Size().y - 80};
    for (float t = 0; t < seconds;) {
        t += Delta();
        const float a = Engine::SmoothStep(Share(t, seconds));
        if (Engine::RectTransform* rect = Base()) rect->SetAnchoredPosition(from + (to - from) * a);
        co_await Engine::NextFrame();
    }
    if (Engine::RectTransform* rect = Base()) rect->SetAnchoredPosition(to);
}

// Covers the screen, hides board, frame and HUD, then uncovers them in step with the backdrop's
// transition. Input and the ending flag are given back only after everything has arrived.
Engine::Routine GameDirector::Enter() {
    _entering = true;
    _ending = true;
    if (Input) Input->Locked = true;
    const BossLook* look = LookFor(_session->Stage());
    Engine::Shared<Engine::Sprite> still = look ? look->Still : nullptr;
    if (Fade) {
        Fade->Alpha = 1;
        Fade->BlocksRaycasts = true;
    }
    if (Board) Board->HoldAbove();
    if (Frame) Frame->SetAlpha(0);
    SetHud(0);
    if (Backdrop) {
        Backdrop->SetScene(Arena ? Arena : still, Engine::Shared<Engine::VideoClip>{});
        // Runs only for a look with a still image. The empty callback stands where EndStage passes
        // its board-cleared test, as no old board has to leave here.
        if (look && look->Still) StartRoutine(Backdrop->Transition(look->Appears, *look, {}));
    }
    bool lifted = false;
    bool arriving = false;
    Engine::RoutineHandle arrival;
    const float arrive = Board ? Board->ArriveDuration : 0;
    // Two steps are taken at most once each while the transition runs: the cover lifts when it
    // leaves Waiting, and the board comes in partway through the shot.
    while (Backdrop && Backdrop->Transitioning()) {
        if (!lifted && Backdrop->Phase() != BossBackdrop::TransitionPhase::Waiting) {
            Cue(&AudioCues::BossSpawn);
            StartRoutine(LiftFade());
            lifted = true;
        }
        if (!arriving && Backdrop->Phase() == BossBackdrop::TransitionPhase::Shot &&
            Backdrop->ShotProgress() >= EntranceArriveAt) {
            // Placed below at once, so that the slide begun by ArriveOnTheBoard has somewhere to
            // rise from.
            StartRoutine(SlideBase(false, 0));
            arrival = StartRoutine(ArriveOnTheBoard());
            StartRoutine(FadeHud(1, arrive));
            arriving = true;
        }
        co_await Engine::NextFrame();
    }
    // Reached with no transition, or one that ended before the arrival point. It makes sure the
    // handle awaited below belongs to a started routine.
    if (!arriving) {
        StartRoutine(SlideBase(false, 0));
        StartRoutine(FadeHud(1, arrive));
        arrival = StartRoutine(ArriveOnTheBoard());
    }
    co_await arrival;
    SetHud(1);
    // If the loop never lifted the cover, it is lifted and awaited here, so that play does not
    // begin behind it.
    if (!lifted) co_await LiftFade();
    if (const Core::Encounter* encounter = _session->Encounter(); encounter && Callout)
        Callout->Slam(encounter->Script.Name + " rises", Parchment, 1.6f);
    if (Input) Input->Locked = false;
    _ending = false;
    _entering = false;
}

}  // namespace Ombrel::Game
