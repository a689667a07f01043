/*
 * Passes a component's requests on to its object and world. Apart from SetEnabled, which copes
 * without an owner, these calls need the component to be attached first.
 */
#include "engine/runtime/component.h"

#include "engine/log/log.h"
#include "engine/runtime/world.h"

namespace Ombrel::Engine {

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

World& Component::GetWorld() const {
    return _owner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before attachment the flag is just stored.
    if (_owner) GetWorld().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroying || !_owner->ActiveInHierarchy()) {
        Log::Error("A routine could not start: the object \"" + _owner->Name() +
                   "\" is switched off or being destroyed.");
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle whose routine state has gone fails to lock and is ignored.
    const auto state = handle._state.lock();
    if (state && state->Owner == this) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

}  // namespace Ombrel::Engine
