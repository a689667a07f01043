#pragma once
// Behaviour attached to a game object. Subclasses override the lifecycle callbacks they need; the
// world calls them on the main thread in this fixed order:
//
//   Awake        once, when the component first finds its object active in the hierarchy: at once
//                from AddComponent, or when the object (or an ancestor) is switched on, or, inside a
//                scene build or a World::BuildScope, when the build ends. Called even when disabled.
//   OnEnable     right after Awake when enabled, and each later time it becomes active and enabled
//                (SetEnabled(true), the object or an ancestor switched on).
//   Start        once, before its first Update: at the start of the first frame in which it is
//                active and enabled; every pending Start of a frame runs before that frame's Updates.
//   Update       every frame while active and enabled, in component creation order.
//   (routines)   due routines resume after every Update of the frame.
//   LateUpdate   every frame after the routines, in creation order.
//   OnDisable    when it stops being active and enabled (SetEnabled(false), its object or an ancestor
//                switched off, or before OnDestroy).
//   OnDestroy    at the end of the frame in which it or its object was destroyed, only if it had
//                been awoken. Within one destroyed subtree every OnDisable comes before any OnDestroy.
//   OnApplicationPause(bool)   the application was suspended (true) or resumed (false).
//   OnApplicationFocus(bool)   the window gained (true) or lost (false) focus.
//   OnApplicationQuit          the application is about to end (closed, quit, terminated by the
//                              system): the last moment to keep what must outlive the process.
//   (the last three reach every active and enabled component, in creation order)
//
// A component created or enabled during a frame gets its Start and first Update in the next frame.
// A component whose object has been destroyed gets no further Update, LateUpdate or routine steps.
// An exception thrown by a callback is logged and the frame goes on.
// Switching the object off (or an ancestor) stops the component's routines; disabling the component
// alone does not, so a routine can finish a fade after its component was disabled.

#include <memory>
#include <vector>

#include "engine/runtime/ref.h"
#include "engine/runtime/routine.h"

namespace Ombrel::Engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to an object: its lifecycle hooks run as the object lives.
class Component : public Object {
  public:
    Component() = default;
    virtual ~Component() = default;

    // The object it is on, its transform and its world.
    GameObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    // Whether its hooks run; switching it calls OnEnable or OnDisable while its object is active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, awoken and not being destroyed.
    bool IsActiveAndEnabled() const { return _live; }
    bool IsDestroying() const { return _destroying; }

    // Sibling lookup: the first component of type T on the same object (this one included).
    template <class T>
    T* GetComponent() const;

    // Routines owned by this component (see routine.h). Starting one on an inactive or destroyed
    // object is refused with an error line and an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one of this component's routines; a handle of another owner's routine is ignored.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class World;
    friend class GameObject;
    friend struct LifecycleCalls;

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable has run without a matching OnDisable
    bool _started = false;
    bool _destroying = false;
    bool _reaped = false;  // its OnDestroy has run
};

}  // namespace Ombrel::Engine

#include "engine/runtime/game_object.h"
