#pragma once
// Handles to engine objects that cannot dangle: a Ref turns empty once its target has been destroyed
// (at the end of the frame in which it was destroyed), so holders test it instead of tracking deaths.

#include <memory>
#include <type_traits>

namespace Ombrel::Engine {

namespace detail {
struct Lifeline {
    bool Alive = true;
};
}  // namespace detail

// Base of game objects and components: non-copyable, carries the lifeline that Refs watch.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

  protected:
    Object() : _lifeline(std::make_shared<detail::Lifeline>()) {}
    ~Object() { _lifeline->Alive = false; }
    // Called just before destruction so Refs are empty while the derived destructors run.
    void Kill() { _lifeline->Alive = false; }

  private:
    template <class T>
    friend class Ref;
    std::shared_ptr<detail::Lifeline> _lifeline;
};

// A handle to an object or component of type T that tests false once its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    // An empty handle, or a handle to a live object.
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            _lifeline = static_cast<const Object*>(target)->_lifeline;
            _target = target;
        }
    }
    // A handle to the object behind a reference.
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed (or when the Ref was never set).
    T* Get() const { return _lifeline && _lifeline->Alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<const detail::Lifeline> _lifeline;
    T* _target = nullptr;
};

}  // namespace Ombrel::Engine
