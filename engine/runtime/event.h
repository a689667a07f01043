#pragma once
// A list of handlers that the owner raises: the form every callback between components takes.
//
// Raise is guarded: a handler that throws is logged with its exception's message unchanged, the
// handlers after it are skipped for that raise, and Raise returns false; the raiser goes on. Invoke
// is the unguarded form, for callers that want the exception.
//
// Handlers run in the order they were added. A handler added during a raise is first called by the
// next raise; one removed during a raise is not called after its removal. Subscribe hands back a
// Subscription that removes its handler when it goes, even after the event itself has gone.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/subscription.h"

namespace Ombrel::Engine {

// A callback list of handlers taking Args, raised by its owner.
template <class... Args>
class Event {
  public:
    // What subscribes, and the id that unsubscribes it.
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    // Handlers belong to one event; a copy would double every call.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for Remove; an empty handler is ignored (id 0).
    Id Add(Handler handler) { return _state->Add(std::move(handler)); }
    // Adds a handler for as long as the returned subscription lives; empty for an empty handler.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const Id id = Add(std::move(handler));
        if (id == 0) return {};
        return Subscription([state = std::weak_ptr<State>(_state), id] {
            if (const std::shared_ptr<State> live = state.lock()) live->Remove(id);
        });
    }
    // Returns whether the id was there.
    bool Remove(Id id) { return _state->Remove(id); }
    // Replaces every handler with this one (none when it is empty).
    Id Set(Handler handler) {
        Clear();
        return Add(std::move(handler));
    }
    void Clear() {
        for (auto& entry : _state->Handlers) entry.Call = nullptr;
        _state->Compact();
    }
    bool Empty() const {
        for (const auto& entry : _state->Handlers) {
            if (entry.Call) return false;
        }
        return true;
    }
    explicit operator bool() const { return !Empty(); }

    // Calls every handler in order; a throwing handler is logged, ends this raise and gives false.
    template <class... CallArgs>
    bool Raise(CallArgs&&... args) {
        try {
            Invoke(args...);
            return true;
        } catch (...) {
            Log::Exception(std::current_exception());
            return false;
        }
    }

    // Calls every handler in order and lets an exception through to the caller.
    template <class... CallArgs>
    void Invoke(CallArgs&&... args) {
        // Held for the raise: a handler may destroy the event's owner.
        const std::shared_ptr<State> state = _state;
        struct Depth {
            State& Owner;
            explicit Depth(State& owner) : Owner(owner) { ++Owner.Raising; }
            ~Depth() {
                --Owner.Raising;
                Owner.Compact();
            }
        } depth(*state);
        const std::size_t count = state->Handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied: the handler may remove itself, which must not destroy the callable mid-call.
            if (!state->Handlers[i].Call) continue;
            const Handler call = state->Handlers[i].Call;
            call(args...);
        }
    }

  private:
    struct Entry {
        std::uint64_t Key;
        Handler Call;
    };
    // The handlers, shared with the subscriptions that may outlive the event.
    struct State {
        std::vector<Entry> Handlers;
        Id NextId = 1;
        int Raising = 0;

        Id Add(Handler handler) {
            if (!handler) return 0;
            const Id id = NextId++;
            Handlers.push_back({id, std::move(handler)});
            return id;
        }
        bool Remove(Id id) {
            for (auto& entry : Handlers) {
                if (entry.Key == id && entry.Call) {
                    entry.Call = nullptr;
                    Compact();
                    return true;
                }
            }
            return false;
        }
        // Entries are only erased outside raises, so indices stay good while handlers run.
        void Compact() {
            if (Raising > 0) return;
            std::erase_if(Handlers, [](const Entry& e) { return !e.Call; });
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Ombrel::Engine
