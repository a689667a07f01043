#pragma once
// Frame-stepped routines: C++20 coroutines that a component starts and owns.
//
//   Routine Fade(float seconds) {
//     for (float t = 0; t < seconds; t += GetWorld().GetTime().DeltaTime()) { ...; co_await NextFrame(); }
//     co_await WaitSeconds(0.5);         // scaled time
//     co_await WaitUnscaledSeconds(1);    // wall-clock frame time, deaf to the time scale
//     co_await Other();                   // runs Other as a child and waits for it to end
//     co_await handle;                    // waits for a routine started elsewhere to end
//   }
//   RoutineHandle h = StartRoutine(Fade(1));
//
// Starting a routine runs it at once up to its first wait. After that the scheduler resumes each due
// routine once per frame, after the Updates, in the order the routines were started.
//   NextFrame             resumes in the next frame.
//   WaitSeconds(s)        resumes in the first later frame whose scaled time since start has reached
//                         the time at the wait plus s (within a microsecond, so a fixed step of 1/60 s
//                         waits exactly 60 frames for 1 s); s <= 0 waits one frame.
//   WaitUnscaledSeconds   the same on unscaled time.
//   co_await Routine      starts the child at once; when it ends, the parent goes on in the same frame.
//                         A child that ends without waiting lets the parent go on without a pause.
//                         Stopping the parent stops the child.
//   co_await RoutineHandle  goes on in the frame in which that routine ended (or at once if it has).
// A routine ends when its body returns, when it is stopped (its frame is destroyed, so its locals'
// destructors run), or when it throws: the exception is logged and only that routine (and its
// children) ends; a parent waiting on it goes on.
// Routines are stopped with their owner: when the component is destroyed or its object is switched
// off (see component.h).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Ombrel::Engine {

class Component;
class RoutineScheduler;
class Time;

namespace detail {
struct RoutineState;
}

// A routine not yet started: the coroutine a component hands to StartRoutine, or awaits as a child.
class Routine {
  public:
    // What the compiler asks of a coroutine type; the scheduler keeps the rest in the state.
    struct promise_type {
        // The routine's scheduling state, and the exception that ended it.
        detail::RoutineState* State = nullptr;
        std::exception_ptr Error;

        // Every routine starts suspended; StartRoutine runs it to its first wait.
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    // The coroutine frame.
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    // Moves own the frame; an unstarted routine destroys it.
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Whether it still holds a frame.
    explicit operator bool() const { return static_cast<bool>(_frame); }
    // Hands the coroutine frame over; the scheduler owns it from then on.
    Handle Release() { return std::exchange(_frame, {}); }

    // What `co_await child` waits with: starts the child and resumes the parent when it ends.
    struct ChildAwaiter {
        Handle Child;
        ChildAwaiter(Handle child) : Child(child) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (Child) Child.destroy();
        }
        bool await_ready() const noexcept { return !Child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    // Awaiting a routine runs it as a child.
    ChildAwaiter operator co_await() && { return ChildAwaiter(Release()); }

  private:
    explicit Routine(Handle frame) : _frame(frame) {}
    void Reset() {
        if (_frame) _frame.destroy();
        _frame = {};
    }
    Handle _frame;
};

// A weak handle to a started routine.
class RoutineHandle {
  public:
    // A handle to no routine: never running.
    RoutineHandle() = default;
    // Started and not yet ended (returned, stopped or failed).
    bool Running() const;

    // What `co_await handle` waits with: resumes when that routine has ended.
    struct Awaiter {
        std::weak_ptr<detail::RoutineState> Awaited;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiter) const noexcept;
        void await_resume() const noexcept {}
    };
    // Waits for the routine to end.
    Awaiter operator co_await() const { return {_state}; }

    // Handles to the same routine are equal.
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a._state.owner_before(b._state) && !b._state.owner_before(a._state);
    }

  private:
    friend class RoutineScheduler;
    friend class Component;
    std::weak_ptr<detail::RoutineState> _state;
};

// Waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits seconds of scaled time.
struct WaitSeconds {
    double Seconds;
    explicit WaitSeconds(double seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Waits seconds of unscaled time, deaf to the time scale.
struct WaitUnscaledSeconds {
    double Seconds;
    explicit WaitUnscaledSeconds(double seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {

// What a suspended routine waits for.
enum class WaitKind { None, Frame, Scaled, Unscaled, Child, Routine };

// One started routine as the scheduler sees it: its frame, owner, family and wait.
struct RoutineState {
    Routine::Handle Frame;
    const Component* Owner = nullptr;
    RoutineScheduler* Scheduler = nullptr;
    RoutineState* Parent = nullptr;
    std::shared_ptr<RoutineState> Child;
    WaitKind Wait = WaitKind::None;
    std::int64_t WaitFrame = 0;
    double Deadline = 0;
    std::weak_ptr<RoutineState> Awaited;
    bool Running = false;  // its body is on the call stack
    bool Done = false;
    bool StopRequested = false;
};

}  // namespace detail

// Owned by the World; components use StartRoutine/StopRoutine/StopAllRoutines.
class RoutineScheduler {
  public:
    // A scheduler whose waits read this clock.
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; the owner may be nullptr for a routine nobody stops.
    RoutineHandle Start(const Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    // Resumes every due routine once.
    void Step();
    // Routines (children included) that have not ended.
    std::size_t RunningCount() const;

  private:
    friend struct Routine::ChildAwaiter;
    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct WaitUnscaledSeconds;
    friend struct RoutineHandle::Awaiter;

    void Resume(detail::RoutineState& state);
    void Finish(detail::RoutineState& state);
    void Kill(detail::RoutineState& state);
    bool StartChild(detail::RoutineState& parent, Routine::Handle child);
    void Wait(detail::RoutineState& state, detail::WaitKind kind, double seconds);
    static bool Resumable(const detail::RoutineState& state);
    bool Due(const detail::RoutineState& state) const;
    void Compact();

    const Time& _time;
    std::vector<std::shared_ptr<detail::RoutineState>> _states;  // start order
    bool _ended = false;  // a routine ended since this flag was cleared
    int _depth = 0;       // nested resumes on the stack; states are compacted only at 0
};

}  // namespace Ombrel::Engine
