#pragma once
// A handler's hold on what it listens to: made when a handler is added to an event or set on a
// callback field, it takes the handler away again when it goes, so a listener that dies first
// leaves nothing behind. Movable, not copyable; safe when the event or the callback's owner has
// gone first.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/runtime/ref.h"

namespace Ombrel::Engine {

// Removes one handler when destroyed (or cancelled); empty when it holds none.
class Subscription {
  public:
    Subscription() = default;
    // `cancel` takes the handler away; it must itself do nothing once the event has gone.
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : _cancel(std::exchange(other._cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            _cancel = std::exchange(other._cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    // Takes the handler away now; later calls do nothing.
    void Cancel() {
        if (std::function<void()> cancel = std::exchange(_cancel, {})) cancel();
    }
    // Whether it still holds a handler.
    explicit operator bool() const { return static_cast<bool>(_cancel); }

  private:
    std::function<void()> _cancel;
};

// Sets a one-handler callback field of a live object, and clears it when the subscription goes
// (nothing once the object has been destroyed).
template <class T, class F>
[[nodiscard]] Subscription Assign(T& owner, std::function<F> T::*field,
                                  std::type_identity_t<std::function<F>> handler) {
    owner.*field = std::move(handler);
    return Subscription([target = Ref<T>(owner), field] {
        if (T* live = target.Get()) live->*field = nullptr;
    });
}

}  // namespace Ombrel::Engine
