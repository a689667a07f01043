/*
 * Checks when routines start, resume, end and get destroyed, down to the exact frame. A test
 * builds a Fixture, starts coroutines on a Host component in its world, and advances that world by
 * hand with Step. The coroutines and the destructors of their locals write into one shared
 * journal, often with the frame number, so comparing the journal checks order and timing together.
 * Time moves by a fixed capture step, which makes frame counts repeatable. Coroutine lambdas are
 * kept in named locals because a suspended body still reads its captures from the lambda object.
 */
#include "engine/runtime/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/world.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Engine {
namespace {

using ::testing::ElementsAre;

using Journal = std::vector<std::string>;

// Notes into the journal when destroyed, to show a stopped routine's locals are cleaned up.
struct Sentinel {
    // Not owned. The journal must outlive the coroutine frame that holds this object, since the
    // destructor writes through the pointer.
    Journal* Into;
    std::string Text;
    ~Sentinel() { Into->push_back(Text); }
};

// A host for routines; the tests hand it coroutine lambdas' results.
class Host : public Component {};

constexpr double Step = 0.02;  // 50 frames a second: 0.1 s is exactly 5 frames

// Members are destroyed in reverse order, so the world goes before the journal, and a Sentinel
// destroyed along with the world still has a live vector to write to.
struct Fixture {
    Journal journal;  // declared first: outlives the world
    World world;
    // Points at a component held by the world. Once a test has destroyed the component or its
    // object, this pointer must not be used again.
    Host* host = nullptr;

    Fixture() {
        // With the capture step set, time advances by this amount on every Step, although the
        // tests pass 0 as the argument.
        world.GetTime().SetCaptureStep(Step);
        host = &world.CreateObject("host").AddComponent<Host>();
    }
    // Steps until the predicate holds or the limit is reached; returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        // The predicate is tested before the first step, so a condition that already holds gives 0
        // frames. Reaching the limit is not reported as a failure: the caller's own expectations
        // have to notice it.
        int frames = 0;
        while (!done() && frames < limit) {
            world.Step(0);
            ++frames;
        }
        return frames;
    }
    // The count is 0 until the first Step, so text written during StartRoutine before any step
    // reads "at 0".
    std::string Frame() const { return std::to_string(world.GetTime().FrameCount()); }
};

// A free coroutine function copies count into its own frame but keeps only a reference to the
// fixture, which must therefore outlive the routine. With count 3 it suspends in frames 0, 1 and 2
// and writes in frame 3.
Routine Frames(Fixture& f, int count) {
    for (int i = 0; i < count; ++i) co_await NextFrame();
    f.journal.push_back("frames done at " + f.Frame());
}

Routine Seconds(Fixture& f, double seconds) {
    co_await WaitSeconds(seconds);
    f.journal.push_back("seconds done at " + f.Frame());
}

Routine Unscaled(Fixture& f, double seconds) {
    co_await WaitUnscaledSeconds(seconds);
    f.journal.push_back("unscaled done at " + f.Frame());
}

TEST(Routines, StartRunsAtOnceUpToTheFirstWait) {
    Fixture f;
    auto first = [&f]() -> Routine {
        f.journal.push_back("before");
        co_await NextFrame();
        f.journal.push_back("after at " + f.Frame());
    };
    // The body runs inside this call until its first co_await, which is why "before" is in the
    // journal although no step has been made.
    const RoutineHandle h = f.host->StartRoutine(first());
    EXPECT_THAT(f.journal, ElementsAre("before"));
    EXPECT_TRUE(h.Running());
    f.world.Step(0);
    EXPECT_THAT(f.journal, ElementsAre("before", "after at 1"));
    EXPECT_FALSE(h.Running());
}

struct WaitCase {
    const char* Name;
    // Builds the routine on demand, because the fixture it refers to exists only once the test
    // body runs, long after the parameters were created.
    std::function<Routine(Fixture&)> Make;
    double TimeScale;
    // The whole journal entry, so a case fails on the wrong frame as well as on the wrong kind of
    // wait.
    std::string Expected;
};

class Waits : public ::testing::TestWithParam<WaitCase> {};

// Started before frame 1, at time 0, with a step of 0.02 s.
TEST_P(Waits, EndInTheExactFrame) {
    Fixture f;
    // Set before the routine starts, so the whole wait passes under the one time scale.
    f.world.GetTime().SetTimeScale(GetParam().TimeScale);
    f.host->StartRoutine(GetParam().Make(f));
    f.StepUntil([&] { return !f.journal.empty(); }, 200);
    // Stops the test here if the limit of 200 frames passed with nothing written; reading element
    // 0 of an empty journal would be undefined.
    ASSERT_EQ(f.journal.size(), 1u);
    EXPECT_EQ(f.journal[0], GetParam().Expected);
}

// The expected frame is the first one whose time has reached the wait. For 0.05 s the frames fall
// at 0.02, 0.04 and 0.06, so the wait ends in frame 3. At half speed a frame adds only 0.01 s of
// scaled time, so 0.1 s takes 10 frames. At scale 0 scaled time stands still, yet the unscaled
// wait still ends in frame 5.
INSTANTIATE_TEST_SUITE_P(AtAFixedStep, Waits,
                         ::testing::Values(WaitCase{.Name = "OneFrame",
                                                    .Make = [](Fixture& f) { return Frames(f, 1); },
                                                    .TimeScale = 1,
                                                    .Expected = "frames done at 1"},
                                           WaitCase{.Name = "ThreeFrames",
                                                    .Make = [](Fixture& f) { return Frames(f, 3); },
                                                    .TimeScale = 1,
                                                    .Expected = "frames done at 3"},
                                           WaitCase{.Name = "TenthOfASecond",
                                                    .Make = [](Fixture& f) { return Seconds(f, 0.1); },
                                                    .TimeScale = 1,
                                                    .Expected = "seconds done at 5"},
                                           WaitCase{.Name = "OneSecond",
                                                    .Make = [](Fixture& f) { return Seconds(f, 1.0); },
                                                    .TimeScale = 1,
                                                    .Expected = "seconds done at 50"},
                                           WaitCase{.Name = "BetweenFramesRoundsUp",
                                                    .Make = [](Fixture& f) { return Seconds(f, 0.05); },
                                                    .TimeScale = 1,
                                                    .Expected = "seconds done at 3"},
                                           WaitCase{.Name = "ZeroWaitsOneFrame",
                                                    .Make = [](Fixture& f) { return Seconds(f, 0); },
                                                    .TimeScale = 1,
                                                    .Expected = "seconds done at 1"},
                                           WaitCase{.Name = "HalfSpeedDoublesScaledWaits",
                                                    .Make = [](Fixture& f) { return Seconds(f, 0.1); },
                                                    .TimeScale = 0.5,
                                                    .Expected = "seconds done at 10"},
                                           WaitCase{.Name = "UnscaledIgnoresTheTimeScale",
                                                    .Make = [](Fixture& f) { return Unscaled(f, 0.1); },
                                                    .TimeScale = 0,
                                                    .Expected = "unscaled done at 5"}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

TEST(Routines, WaitAtSixtyFramesASecondTakesSixtyFramesPerSecond) {
    Fixture f;
    // Replaces the fixture's step before the routine starts. 1/60 has no exact binary form, so
    // sixty of them need not add up to exactly 1; the wait must still end in frame 60, not in 61.
    f.world.GetTime().SetCaptureStep(1.0 / 60);
    f.host->StartRoutine(Seconds(f, 1.0));
    EXPECT_EQ(f.StepUntil([&] { return !f.journal.empty(); }), 60);
}

TEST(Routines, StoppedMidWaitNeverResumesAndItsLocalsAreDestroyed) {
    Fixture f;
    auto waiting = [&f]() -> Routine {
        Sentinel sentinel{&f.journal, "locals destroyed"};
        co_await WaitSeconds(0.1);
        f.journal.push_back("resumed");
    };
    const RoutineHandle h = f.host->StartRoutine(waiting());
    f.world.Step(0);
    f.world.Step(0);
    // Only 0.04 s of the 0.1 s have passed, so the routine is stopped while suspended. Its frame
    // is destroyed within this call, and the Sentinel writes before any further step.
    f.host->StopRoutine(h);
    EXPECT_THAT(f.journal, ElementsAre("locals destroyed"));
    EXPECT_FALSE(h.Running());
    // Ten more frames go well past frame 5, where the wait would have ended, so a routine left
    // scheduled would show up as "resumed".
    for (int i = 0; i < 10; ++i) f.world.Step(0);
    EXPECT_THAT(f.journal, ElementsAre("locals destroyed"));
}

TEST(Routines, StopAllEndsOnlyTheOwnersRoutines) {
    Fixture f;
    Host& other = f.world.CreateObject("other").AddComponent<Host>();
    const RoutineHandle a = f.host->StartRoutine(Frames(f, 5));
    const RoutineHandle b = f.host->StartRoutine(Frames(f, 5));
    const RoutineHandle c = other.StartRoutine(Frames(f, 2));
    // A handle can be stopped only through the host that started it; through another host the call
    // does nothing.
    other.StopRoutine(a);
    EXPECT_TRUE(a.Running()) << "another owner's handle is ignored";
    f.host->StopAllRoutines();
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_TRUE(c.Running());
    f.StepUntil([&] { return !c.Running(); });
    // A single entry also shows that the first host's two routines wrote nothing after they were
    // stopped.
    EXPECT_THAT(f.journal, ElementsAre("frames done at 2"));
}

TEST(Routines, ChildRunsInsideItsParentAndHandsBackInTheSameFrame) {
    Fixture f;
    auto child = [&f]() -> Routine {
        f.journal.push_back("child starts at " + f.Frame());
        co_await NextFrame();
        co_await NextFrame();
        f.journal.push_back("child ends at " + f.Frame());
    };
    auto quick = [&f]() -> Routine {
        f.journal.push_back("quick child");
        co_return;
    };
    auto parent = [&]() -> Routine {
        // The child starts inside this co_await, still within StartRoutine at frame 0. When it
        // ends in frame 2 the parent is resumed in that same frame, without a further step.
        co_await child();
        f.journal.push_back("parent goes on at " + f.Frame());
        co_await quick();
        f.journal.push_back("no pause after a child that never waits");
    };
    f.host->StartRoutine(parent());
    f.StepUntil([&] { return f.journal.size() >= 5; });
    EXPECT_THAT(f.journal, ElementsAre("child starts at 0", "child ends at 2", "parent goes on at 2",
                                       "quick child", "no pause after a child that never waits"));
}

TEST(Routines, StoppingAParentStopsItsChild) {
    Fixture f;
    auto child = [&f]() -> Routine {
        Sentinel sentinel{&f.journal, "child destroyed"};
        co_await WaitSeconds(1);
        f.journal.push_back("child resumed");
    };
    auto parent = [&]() -> Routine {
        Sentinel sentinel{&f.journal, "parent destroyed"};
        co_await child();
        f.journal.push_back("parent resumed");
    };
    const RoutineHandle h = f.host->StartRoutine(parent());
    // A parent waiting for its child still counts as running, so the pair counts as two.
    EXPECT_EQ(f.world.Routines().RunningCount(), 2u);
    f.host->StopRoutine(h);
    // The child's locals go before the parent's, so a child may use what its parent holds right up
    // to its own destruction.
    EXPECT_THAT(f.journal, ElementsAre("child destroyed", "parent destroyed"));
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routines, AwaitingAHandleGoesOnInTheFrameThatRoutineEnds) {
    Fixture f;
    const RoutineHandle worker = f.host->StartRoutine(Frames(f, 3));
    auto waiter = [&]() -> Routine {
        // The handle is awaited twice: here while the worker still runs, and again after it has
        // ended, when the await has to let the waiter go on instead of hanging on a routine that
        // will never finish again.
        co_await worker;
        f.journal.push_back("waiter goes on at " + f.Frame());
        co_await worker;
        f.journal.push_back("an ended routine does not wait");
    };
    // Started after the worker, and before it: either way it goes on in frame 3.
    f.host->StartRoutine(waiter());
    f.StepUntil([&] { return f.journal.size() >= 3; });
    EXPECT_THAT(f.journal,
                ElementsAre("frames done at 3", "waiter goes on at 3", "an ended routine does not wait"));
}

TEST(Routines, AwaitingARoutineStartedLaterStillEndsInItsFrame) {
    Fixture f;
    RoutineHandle worker;
    auto waiter = [&]() -> Routine {
        // Gives the test time to assign worker, which is captured by reference and is still an
        // empty handle while this body first runs inside StartRoutine.
        co_await NextFrame();
        co_await worker;
        f.journal.push_back("waiter goes on at " + f.Frame());
    };
    // The waiter starts ahead of the worker here, so going on in frame 3 cannot depend on its
    // having been started later.
    f.host->StartRoutine(waiter());
    worker = f.host->StartRoutine(Frames(f, 3));
    f.StepUntil([&] { return f.journal.size() >= 2; });
    EXPECT_THAT(f.journal, ElementsAre("frames done at 3", "waiter goes on at 3"));
}

TEST(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    // Declared before the fixture so that it is destroyed after it and the capture covers the
    // world's whole life.
    Testing::LogCapture log;
    Fixture f;
    auto failing = [&f]() -> Routine {
        // Puts the throw into a later frame, so it happens while the world is stepping and not
        // inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("the routine broke");
        f.journal.push_back("unreachable");
    };
    auto parent = [&]() -> Routine {
        co_await failing();
        f.journal.push_back("parent goes on at " + f.Frame());
    };
    f.host->StartRoutine(parent());
    const RoutineHandle healthy = f.host->StartRoutine(Frames(f, 2));
    f.StepUntil([&] { return !healthy.Running(); });
    // The exception does not pass into the awaiting parent: the failed child counts as ended, and
    // the parent goes on in the same frame 1. The unrelated routine still finishes in frame 2.
    EXPECT_THAT(f.journal, ElementsAre("parent goes on at 1", "frames done at 2"));
    EXPECT_THAT(log.Texts(), ElementsAre("the routine broke"));
}

TEST(Routines, ARoutineMayStopItselfAndItsOwnersOthers) {
    Fixture f;
    const RoutineHandle other = f.host->StartRoutine(Frames(f, 10));
    auto self = [&]() -> Routine {
        Sentinel sentinel{&f.journal, "self destroyed"};
        co_await NextFrame();
        // The calling routine is among those stopped, but its frame cannot be destroyed while its
        // body is executing. The body runs on to the next co_await and is destroyed there, so
        // "self destroyed" comes second.
        f.host->StopAllRoutines();
        f.journal.push_back("runs on until it next waits");
        co_await NextFrame();
        f.journal.push_back("never");
    };
    const RoutineHandle h = f.host->StartRoutine(self());
    f.world.Step(0);
    EXPECT_THAT(f.journal, ElementsAre("runs on until it next waits", "self destroyed"));
    EXPECT_FALSE(h.Running());
    EXPECT_FALSE(other.Running());
    f.world.Step(0);
    EXPECT_EQ(f.journal.size(), 2u);
}

TEST(Routines, ChildStoppingItsOwnerStopsTheParentToo) {
    Fixture f;
    auto child = [&f]() -> Routine {
        // This runs inside StartRoutine, with the parent suspended on the child. The child still
        // finishes its body, but its end must not resume the parent, which has been stopped as
        // well. No Step is needed for any of it.
        f.host->StopAllRoutines();
        f.journal.push_back("child ran");
        co_return;
    };
    auto parent = [&]() -> Routine {
        Sentinel sentinel{&f.journal, "parent destroyed"};
        co_await child();
        f.journal.push_back("parent must not go on");
    };
    f.host->StartRoutine(parent());
    EXPECT_THAT(f.journal, ElementsAre("child ran", "parent destroyed"));
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

// Stops every routine of another host when destroyed: what a stopped routine's locals may do.
struct StopsOthers {
    Host* Other;
    ~StopsOthers() { Other->StopAllRoutines(); }
};

TEST(Routines, StoppingAllSurvivesLocalsThatStopMoreRoutines) {
    Fixture f;
    Host& other = f.world.CreateObject("other").AddComponent<Host>();
    auto stopper = [&]() -> Routine {
        StopsOthers guard{&other};
        co_await NextFrame();
    };
    // The other host's routine starts first, so stopping it removes an entry before the walk's place.
    const RoutineHandle b = other.StartRoutine(Frames(f, 5));
    const RoutineHandle a = f.host->StartRoutine(stopper());
    const RoutineHandle c = f.host->StartRoutine(Frames(f, 5));
    const RoutineHandle d = f.host->StartRoutine(Frames(f, 5));
    // Destroying the first routine's frame runs its guard, which calls back into the stopping code
    // for the other host while this call is still under way. Nothing else stops b, so b ending
    // shows that the guard ran.
    f.host->StopAllRoutines();
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_FALSE(c.Running()) << "none of the owner's routines is skipped";
    EXPECT_FALSE(d.Running());
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routines, StopWithTheirOwner) {
    struct Case {
        const char* Name;
        std::function<void(Fixture&)> Act;
        // What the handle should report one step after Act, in frame 2. The routine needs five
        // frames, so it cannot have ended by itself.
        bool StillRunning;
    };
    const std::vector<Case> cases = {
        {.Name = "component destroyed",
         .Act = [](Fixture& f) { f.world.Destroy(*f.host); },
         .StillRunning = false},
        {.Name = "object destroyed",
         .Act = [](Fixture& f) { f.world.Destroy(f.host->Owner()); },
         .StillRunning = false},
        {.Name = "object switched off",
         .Act = [](Fixture& f) { f.host->Owner().SetActive(false); },
         .StillRunning = false},
        {.Name = "parent switched off",
         .Act =
             [](Fixture& f) {
                 auto& parent = f.world.CreateObject("parent");
                 // The host's object is never switched off itself; it becomes inactive only
                 // through its parent, and that has to end its routines too.
                 f.host->Owner().SetParent(&parent);
                 parent.SetActive(false);
             },
         .StillRunning = false},
        {.Name = "component only disabled",
         .Act = [](Fixture& f) { f.host->SetEnabled(false); },
         .StillRunning = true},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, since an action may destroy the host or leave it inactive.
        Fixture f;
        const RoutineHandle h = f.host->StartRoutine(Frames(f, 5));
        f.world.Step(0);
        c.Act(f);
        // The handle is checked after one more step, so the result holds whether the action takes
        // effect at once or during the step.
        f.world.Step(0);
        EXPECT_EQ(h.Running(), c.StillRunning) << c.Name;
    }
}

TEST(Routines, DestroyedOwnersRoutinesDoNotRunInTheFrameOfTheirDeath) {
    Fixture f;
    f.host->StartRoutine(Frames(f, 1));
    // The routine would have ended and written its entry in frame 1, so the empty journal shows it
    // was not resumed in the very step that follows the call to Destroy.
    f.world.Destroy(*f.host);
    f.world.Step(0);
    EXPECT_TRUE(f.journal.empty());
}

TEST(Routines, StartingOnASwitchedOffObjectIsRefused) {
    Testing::LogCapture log;
    Fixture f;
    f.host->Owner().SetActive(false);
    // A refused start does not throw. It returns a handle that can be queried as usual and reports
    // not running, and the reason goes to the log with the object's name.
    const RoutineHandle h = f.host->StartRoutine(Frames(f, 1));
    EXPECT_FALSE(h.Running());
    EXPECT_THAT(
        log.Texts(),
        ElementsAre("A routine could not start: the object \"host\" is switched off or being destroyed."));
}

}  // namespace
}  // namespace Ombrel::Engine
