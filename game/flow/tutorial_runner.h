#pragma once
// Turns the board scene into a lesson when the run hand-off names one: it gates the director so
// only the step's scripted move can be played, hands it a fresh lesson session for each step that
// brings its own board, shows the caption and progress, demonstrates the scripted move, and moves
// on, repeats, or hands over to the next lesson, a run or the title.

#include <optional>
#include <string>

#include "core/coord.h"
#include "core/move_outcome.h"
#include "core/pool_outcome.h"
#include "core/progression/lesson_progress.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/subscription.h"
#include "game/screens/tutorial_panel.h"

namespace Ombrel::Game {

class GameDirector;

class TutorialRunner : public Engine::Component {
  public:
    Engine::Ref<GameDirector> Director;
    // Caption and progress; without one the lesson runs silently and cannot be skipped.
    Engine::Ref<TutorialPanel> Panel;
    // Scaled seconds between a met or missed step and what follows.
    float Beat = 1.1f;
    // Share of the way to its target that the demonstration slides the stone.
    float Reach = 0.7f;
    std::string AgainLine = "The moment passed. Once more.";
    // The seed of every lesson session, so a lesson's refills are the same each time.
    static constexpr std::uint64_t LessonSeed = 7;
    // Sorting order of the stone the demonstration lifts.
    static constexpr int LiftedOrder = 20;

    const std::optional<Core::LessonProgress>& Progress() const { return _progress; }
    bool Running() const { return _running; }
    bool StepMet() const { return _stepMet; }
    bool Repeating() const { return _repeating; }
    int Repeats() const { return _repeats; }
    bool Between() const { return _stepMet || _repeating; }

    // The director's gate: only the step's scripted move, and nothing between steps.
    bool Allows(Core::Coord a, Core::Coord b) const;
    void Skip() { Finish(true); }

  protected:
    void Start() override;
    void Update() override;
    // After every routine of the frame, so a fall is met before the director's next frame ends the stage.
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // The gate the runner installs; named so the runner can tell its own gate from another's.
    struct Gate {
        TutorialRunner* Runner;
        bool operator()(Core::Coord a, Core::Coord b) const { return Runner->Allows(a, b); }
    };

    Engine::Routine Run();
    void BeginStep();
    void OnMovePlayed(const Core::MoveOutcome& outcome);
    void OnPoolSpent(const Core::PoolOutcome& outcome);
    void Met();
    void Repeat();
    // The player fell: the step fails and is played again, on a fresh session at once.
    void Fell();
    Engine::Routine OnToNext();
    Engine::Routine BackToStep();
    Engine::Routine AfterFall();
    Engine::Routine WaitUntilReady();
    Engine::Routine Demonstrate(Core::Coord from, Core::Coord to);
    bool Busy() const;
    void StopDemo();
    void Settle();
    void Lift(Engine::Vector2 offset);
    void Finish(bool skipped);
    bool GateIsOurs() const;

    std::optional<Core::LessonProgress> _progress;
    bool _running = false;
    bool _stepMet = false;
    bool _repeating = false;
    int _repeats = 0;
    int _comeBackTo = -1;
    Engine::RoutineHandle _demo;
    // The way on to the next step or back to this one, once it is decided.
    Engine::RoutineHandle _between;
    Core::Coord _demoStone{};
    bool _demoLifted = false;
    Engine::Subscription _movePlayed;
    Engine::Subscription _poolSpent;
};

}  // namespace Ombrel::Game
