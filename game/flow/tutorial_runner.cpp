/*
 * Plays a lesson as a cycle of verdicts and short waits. BeginStep sets a step up; the move and
 * pool events and Update judge it, while LateUpdate watches for the player's fall. Met, Repeat and
 * Fell each start a routine that waits a beat and returns to BeginStep. From verdict to return
 * Between() holds, which shuts the gate and silences every judge but the fall. _comeBackTo carries
 * the step to return to across that wait.
 */
#include "game/flow/tutorial_runner.h"

#include <algorithm>

#include "core/progression/lessons.h"
#include "engine/runtime/world.h"
#include "game/board/board_input.h"
#include "game/board/board_view.h"
#include "game/flow/game_director.h"
#include "game/flow/run_start.h"

namespace Ombrel::Game {
namespace {

// One undisturbed round of the demonstration takes 0.5 + 0.7 + 0.25 + 0.35 + 0.9 = 2.7 seconds.
constexpr double DemoPause = 0.5;
constexpr double DemoLift = 0.7;
constexpr double DemoHold = 0.25;
constexpr double DemoReturn = 0.35;
constexpr double DemoRest = 0.9;

}  // namespace

// Refusing everything between steps keeps a further move from changing a board whose step is
// already decided.
bool TutorialRunner::Allows(Core::Coord a, Core::Coord b) const {
    if (!_progress || Between()) return false;
    return _progress->Allows(a, b);
}

void TutorialRunner::Start() {
    if (!RunStart::InTutorial() || !Director) {
        if (Panel) Panel->Hide();
        SetEnabled(false);
        return;
    }
    StartRoutine(Run());
}

Engine::Routine TutorialRunner::Run() {
    // The director starts its own (empty) session first; the lesson replaces it a frame later.
    co_await Engine::NextFrame{};
    if (!Director) co_return;
    const auto& lessons = Core::Lessons::All();
    // The requested lesson is clamped to the list: with 4 lessons, a request for 9 plays index 3.
    _progress.emplace(
        lessons[static_cast<std::size_t>(std::clamp<int>(RunStart::Lesson, 0, lessons.size() - 1))]);
    _running = true;
    Director->Gate = Gate{this};
    _movePlayed =
        Director->MovePlayed.Subscribe([this](const Core::MoveOutcome& outcome) { OnMovePlayed(outcome); });
    _poolSpent =
        Director->PoolSpent.Subscribe([this](const Core::PoolOutcome& outcome) { OnPoolSpent(outcome); });
    if (Panel) {
        Panel->Show();
        if (Panel->SkipButton) Panel->SkipButton->OnClick.Add([this] { Skip(); });
    }
    BeginStep();
}

void TutorialRunner::BeginStep() {
    // Ends Between(), so the gate and the judges work again from here.
    _stepMet = _repeating = false;
    const Core::LessonStep* step = _progress->Step();
    if (!step) {
        Finish(false);
        return;
    }
    // A step that keeps its board goes on from the session the previous step left.
    if (!step->KeepsBoard()) {
        std::optional<Core::BoardSession> session = _progress->Begin(Director->Tick(), LessonSeed);
        if (session) {
            // The scripted moves of a repeat are replayed before the director adopts the session, so
            // the views are built from the board the rules hold.
            if (_progress->Index() < _comeBackTo) {
                // After a rewind to step 1 with _comeBackTo at 3, the steps between are replayed
                // on the new session. On a normal advance _comeBackTo is -1, so this is passed
                // over.
                _progress->Restore(*session, Director->Tick(), _comeBackTo);
                // Restoring moves the progress on, so the pointer fetched earlier no longer names
                // the current step.
                step = _progress->Step();
            }
            Director->Adopt(std::move(*session));
        }
    }
    _comeBackTo = -1;
    if (!step) {
        Finish(false);
        return;
    }
    // Runs after Adopt because it works on the session the director now holds, and before Refresh
    // so the views show the result.
    if (Director->Session()) _progress->Place(*Director->Session(), Director->Tick());
    Director->Refresh();
    if (Panel) {
        Panel->Say(step->Caption);
        Panel->Mark(_progress->Lesson().Title, _progress->Index() + 1,
                    static_cast<int>(_progress->Lesson().Steps.size()));
    }
    if (step->HasMove()) _demo = StartRoutine(Demonstrate(*step->From, *step->To));
}

void TutorialRunner::Update() {
    if (!_running || Between() || !_progress || _progress->Done() || !Director) return;
    const Core::LessonStep& step = *_progress->Step();
    Core::BoardSession* session = Director->Session();
    if (!session) return;
    // This goal is judged from the board itself each frame, not from a move the player makes.
    if (step.Goal == Core::GoalKind::Corrupted && _progress->NoteBoard(session->Board())) {
        Met();
    } else if (step.HasMove() && Director->Ready() &&
               session->Preview(*step.From, *step.To) == Core::MoveVerdict::Rejected) {
        // The gate lets only the scripted move through, so once the rules reject that move the
        // step could not be met any more and is played again.
        Repeat();
    }
}

// Between() is deliberately not tested: a fall overrides a step that was just met or missed.
void TutorialRunner::LateUpdate() {
    if (!_running || !_progress || !Director || !Director->StageOver()) return;
    const Core::BoardSession* session = Director->Session();
    const Core::Encounter* encounter = session ? session->Encounter() : nullptr;
    if (encounter && encounter->PlayerDown()) Fell();
}

void TutorialRunner::OnMovePlayed(const Core::MoveOutcome& outcome) {
    if (!_running || Between() || _progress->Done() || !Director->Session()) return;
    if (_progress->Note(outcome, *Director->Session())) {
        Met();
    } else if (outcome.Resolution && _progress->Step()->HasMove()) {
        // Only a move that resolved without meeting the goal counts as a miss; one without a
        // resolution leaves the step open.
        Repeat();
    }
}

void TutorialRunner::OnPoolSpent(const Core::PoolOutcome& outcome) {
    if (!_running || Between()) return;
    if (!_progress->Done() && _progress->Note(outcome)) Met();
}

void TutorialRunner::Met() {
    _stepMet = true;
    StopDemo();
    _between = StartRoutine(OnToNext());
}

void TutorialRunner::Repeat() {
    _repeating = true;
    ++_repeats;
    StopDemo();
    _between = StartRoutine(BackToStep());
}

void TutorialRunner::Fell() {
    // Left running, the pending routine would advance or rewind the lesson a second time on top of
    // this fall.
    if (_between.Running()) StopRoutine(_between);
    _stepMet = false;
    _repeating = true;
    ++_repeats;
    StopDemo();
    if (Panel) Panel->Say(AgainLine);
    // The rewind comes before Begin so that the new session belongs to the step that brings the
    // board. AfterFall therefore does not rewind again.
    _comeBackTo = _progress->Rewind();
    // A lesson never ends in a fall: adopting a fresh session calls off the stage end the fall began,
    // and the player stands at full health on the step's board while the line is read.
    if (std::optional<Core::BoardSession> session = _progress->Begin(Director->Tick(), LessonSeed))
        Director->Adopt(std::move(*session));
    _between = StartRoutine(AfterFall());
}

Engine::Routine TutorialRunner::WaitUntilReady() {
    while (Director && !Director->Ready()) co_await Engine::NextFrame{};
}

Engine::Routine TutorialRunner::OnToNext() {
    co_await WaitUntilReady();
    co_await Engine::WaitSeconds(Beat);
    // Skip or the loss of the director may have come during the waits, so both are tested before
    // the lesson moves on.
    if (!Director || !_running) co_return;
    _progress->Advance();
    BeginStep();
}

Engine::Routine TutorialRunner::BackToStep() {
    co_await WaitUntilReady();
    if (Panel) Panel->Say(AgainLine);
    co_await Engine::WaitSeconds(Beat);
    if (!Director || !_running) co_return;
    // Rewinding waits until after the beat, so the progress still names the missed step while the
    // line is read.
    _comeBackTo = _progress->Rewind();
    BeginStep();
}

Engine::Routine TutorialRunner::AfterFall() {
    co_await Engine::WaitSeconds(Beat);
    if (!Director || !_running) co_return;
    BeginStep();
}

bool TutorialRunner::Busy() const {
    // A missing director counts as busy, which keeps the demonstration idle.
    if (!Director || !Director->Ready()) return true;
    return Director->Input && Director->Input->IsTouching();
}

void TutorialRunner::Lift(Engine::Vector2 offset) {
    if (Director && Director->Board) Director->Board->SetDragOffset(_demoStone, offset, LiftedOrder);
}

void TutorialRunner::Settle() {
    // Resets only a stone the demonstration lifted, so an offset it did not set is left alone.
    if (!_demoLifted) return;
    _demoLifted = false;
    if (Director && Director->Board) Director->Board->SetDragOffset(_demoStone, {0, 0}, 0);
}

void TutorialRunner::StopDemo() {
    if (_demo.Running()) StopRoutine(_demo);
    _demo = {};
    // Stopping the routine skips its own Settle, so a stone caught in mid-slide is put back here.
    Settle();
}

// Loops until StopDemo ends it. Each stage breaks off as soon as the player touches the board or
// the director is not ready, and the stone then goes back at once.
Engine::Routine TutorialRunner::Demonstrate(Core::Coord from, Core::Coord to) {
    _demoStone = from;
    Engine::Vector2 delta{};
    if (Director && Director->Board)
        delta = (Director->Board->CellToLocal(to) - Director->Board->CellToLocal(from)).XY() * Reach;
    const Engine::Time& time = GetWorld().GetTime();
    for (;;) {
        if (Busy()) {
            Settle();
            co_await Engine::NextFrame{};
            continue;
        }
        co_await Engine::WaitSeconds(DemoPause);
        // The player may have touched the board during the pause, so the lift is called off before
        // the stone moves.
        if (Busy()) continue;
        _demoLifted = true;
        for (double t = 0; t < DemoLift && !Busy();) {
            t += time.DeltaTime();
            Lift(delta * Engine::SmoothStep(static_cast<float>(t / DemoLift)));
            co_await Engine::NextFrame{};
        }
        for (double h = 0; h < DemoHold && !Busy();) {
            h += time.DeltaTime();
            co_await Engine::NextFrame{};
        }
        for (double t = 0; t < DemoReturn && !Busy();) {
            t += time.DeltaTime();
            Lift(delta * (1 - Engine::SmoothStep(static_cast<float>(t / DemoReturn))));
            co_await Engine::NextFrame{};
        }
        Settle();
        co_await Engine::WaitSeconds(DemoRest);
    }
}

void TutorialRunner::Finish(bool skipped) {
    // Makes a second call harmless to the hand-off: only the first one writes RunStart and loads a
    // scene.
    if (!_running) return;
    _running = false;
    StopDemo();
    if (Director && GateIsOurs()) Director->Gate = nullptr;
    RunStart::SetTutorialSeen(true);
    // A lesson played alone, or any skipped one, returns to the title, even in the middle of a
    // chain.
    if (!RunStart::Chain || skipped) {
        RunStart::EndTutorial();
        GetWorld().LoadScene(AppScenes::Title);
        return;
    }
    // In a chain of 5, index 3 leads to 4; after index 4 the board opens on a normal run at stage
    // 1.
    if (RunStart::Lesson + 1 < static_cast<int>(Core::Lessons::All().size())) {
        RunStart::BeginTutorial(RunStart::Lesson + 1, true);
    } else {
        RunStart::At(1, true);
    }
    GetWorld().LoadScene(AppScenes::Board);
}

bool TutorialRunner::GateIsOurs() const {
    // The target is null when the gate holds another type, and comparing Runner tells apart the
    // gates of two runners.
    const Gate* gate = Director->Gate.target<Gate>();
    return gate && gate->Runner == this;
}

// Finish lowers _running before it loads a scene, so the next lesson it wrote into RunStart is not
// wiped here.
void TutorialRunner::OnDestroy() {
    // A lesson that ends without being finished (the board went back to the title) leaves no lesson
    // behind in the hand-off; the preference stays unset, so a new player is offered the lessons again.
    if (_running) RunStart::EndTutorial();
    // Both handlers capture this object, so they must be off the director's events before it goes.
    _movePlayed.Cancel();
    _poolSpent.Cancel();
    if (Director && GateIsOurs()) Director->Gate = nullptr;
}

}  // namespace Ombrel::Game
