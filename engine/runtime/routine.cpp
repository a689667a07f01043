#include "engine/runtime/routine.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/runtime/component.h"
#include "engine/runtime/time.h"

namespace Ombrel::Engine {

using detail::RoutineState;
using detail::WaitKind;

namespace {
// Sums of float frame steps drift by far less than this; a wait must not lose a frame to rounding.
constexpr double WaitTolerance = 1e-6;
}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState& state = *parent.promise().State;
    return state.Scheduler->StartChild(state, std::exchange(Child, {}));
}

bool RoutineHandle::Running() const {
    const auto state = _state.lock();
    return state && !state->Done;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    const auto state = Awaited.lock();
    return !state || state->Done;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) const noexcept {
    RoutineState& state = *waiter.promise().State;
    state.Awaited = Awaited;
    state.Scheduler->Wait(state, WaitKind::Routine, 0);
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().State;
    state.Scheduler->Wait(state, WaitKind::Frame, 0);
}

void WaitSeconds::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().State;
    state.Scheduler->Wait(state, WaitKind::Scaled, Seconds);
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().State;
    state.Scheduler->Wait(state, WaitKind::Unscaled, Seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (const auto& state : _states) {
        if (state->Frame) state->Frame.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    const Routine::Handle frame = routine.Release();
    if (!frame) return {};
    auto state = std::make_shared<RoutineState>();
    state->Frame = frame;
    state->Owner = owner;
    state->Scheduler = this;
    frame.promise().State = state.get();
    _states.push_back(state);
    RoutineHandle handle;
    handle._state = state;
    Resume(*state);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    ++_depth;
    if (const auto state = handle._state.lock()) Kill(*state);
    --_depth;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    // The destructors of a stopped routine's locals may start or stop others: new states are appended
    // and nothing is compacted until the walk is over.
    ++_depth;
    for (std::size_t i = 0; i < _states.size(); ++i) {
        const auto state = _states[i];
        if (state->Owner == owner && !state->Parent) Kill(*state);
    }
    --_depth;
    Compact();
}

void RoutineScheduler::Step() {
    ++_depth;
    _ended = false;
    const std::size_t count = _states.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto state = _states[i];
        if (Resumable(*state) && Due(*state)) Resume(*state);
    }
    // A routine that ended late in the pass releases those waiting on it in this same frame.
    while (_ended) {
        _ended = false;
        for (std::size_t i = 0; i < _states.size(); ++i) {
            const auto state = _states[i];
            if (Resumable(*state) && state->Wait == WaitKind::Routine && Due(*state)) Resume(*state);
        }
    }
    --_depth;
    Compact();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_states.begin(), _states.end(), [](const auto& s) { return !s->Done; }));
}

void RoutineScheduler::Resume(RoutineState& state) {
    // Whatever resumes a state holds a shared_ptr to it or reaches it through _states, which is not
    // compacted while _depth > 0.
    ++_depth;
    state.Wait = WaitKind::None;
    state.Running = true;
    state.Frame.resume();
    state.Running = false;
    if (state.StopRequested) {
        Kill(state);
    } else if (state.Frame.done()) {
        Finish(state);
    }
    --_depth;
}

void RoutineScheduler::Finish(RoutineState& state) {
    const std::exception_ptr error = state.Frame.promise().Error;
    state.Frame.destroy();
    state.Frame = {};
    state.Done = true;
    _ended = true;
    if (error) Log::Exception(error);
    RoutineState* parent = std::exchange(state.Parent, nullptr);
    if (!parent) return;
    const auto keepAlive = std::move(parent->Child);
    // A parent still inside its co_await (the child ended before its first wait) goes on by itself.
    if (!parent->Done && !parent->Running && parent->Wait == WaitKind::Child) Resume(*parent);
}

void RoutineScheduler::Kill(RoutineState& state) {
    if (state.Done) return;
    // Children only stop with their parent, so a stopped child never resumes anyone.
    if (auto child = std::move(state.Child)) {
        child->Parent = nullptr;
        Kill(*child);
    }
    if (state.Running) {
        // Its body is on the stack (it stopped itself or an ancestor); it goes when it next suspends.
        state.StopRequested = true;
        return;
    }
    state.Parent = nullptr;
    state.Frame.destroy();
    state.Frame = {};
    state.Done = true;
    _ended = true;
}

bool RoutineScheduler::StartChild(RoutineState& parent, Routine::Handle child) {
    auto state = std::make_shared<RoutineState>();
    state->Frame = child;
    state->Owner = parent.Owner;
    state->Scheduler = this;
    state->Parent = &parent;
    child.promise().State = state.get();
    parent.Child = state;
    _states.push_back(state);
    Resume(*state);
    if (parent.StopRequested) return true;
    if (state->Done) return false;
    parent.Wait = WaitKind::Child;
    return true;
}

void RoutineScheduler::Wait(RoutineState& state, WaitKind kind, double seconds) {
    state.Wait = kind;
    state.WaitFrame = _time.FrameCount();
    if (kind == WaitKind::Scaled) state.Deadline = _time.TimeSinceStart() + seconds;
    if (kind == WaitKind::Unscaled) state.Deadline = _time.UnscaledTimeSinceStart() + seconds;
}

bool RoutineScheduler::Resumable(const RoutineState& state) {
    // The routines of a component destroyed this frame wait for the end of the frame, which stops them.
    return !state.Done && !state.Running && !(state.Owner && state.Owner->IsDestroying());
}

bool RoutineScheduler::Due(const RoutineState& state) const {
    const bool laterFrame = _time.FrameCount() > state.WaitFrame;
    switch (state.Wait) {
        case WaitKind::Frame:
            return laterFrame;
        case WaitKind::Scaled:
            return laterFrame && _time.TimeSinceStart() >= state.Deadline - WaitTolerance;
        case WaitKind::Unscaled:
            return laterFrame && _time.UnscaledTimeSinceStart() >= state.Deadline - WaitTolerance;
        case WaitKind::Routine: {
            const auto awaited = state.Awaited.lock();
            return !awaited || awaited->Done;
        }
        case WaitKind::None:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Compact() {
    if (_depth > 0) return;
    std::erase_if(_states, [](const auto& s) { return s->Done; });
}

}  // namespace Ombrel::Engine
