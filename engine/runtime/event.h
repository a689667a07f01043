#pragma once
// A list of handlers that the owner raises: the form every callback between components takes.
//
// Raise is guarded: a handler that throws is logged with its exception's message unchanged, the
// handlers after it are skipped for that raise, and Raise returns false; the raiser goes on. Invoke
// is the unguarded form, for callers that want the exception.
//
// Handlers run in the order they were added. A handler added during a raise is first called by the
// next raise; one removed during a raise is not called after its removal.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace Ombrel::Engine {

// A callback list of handlers taking Args, raised by its owner.
template <class... Args>
class Event {
  public:
    // What subscribes, and the id that unsubscribes it.
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // Returns an id for Remove; an empty handler is ignored (id 0).
    Id Add(Handler handler) {
        if (!handler) return 0;
        const Id id = _nextId++;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }
    // Returns whether the id was there.
    bool Remove(Id id) {
        for (auto& entry : _handlers) {
            if (entry.Key == id && entry.Call) {
                entry.Call = nullptr;
                Compact();
                return true;
            }
        }
        return false;
    }
    // Replaces every handler with this one (none when it is empty).
    Id Set(Handler handler) {
        Clear();
        return Add(std::move(handler));
    }
    void Clear() {
        for (auto& entry : _handlers) entry.Call = nullptr;
        Compact();
    }
    bool Empty() const {
        for (const auto& entry : _handlers) {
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
        struct Depth {
            Event& Owner;
            explicit Depth(Event& owner) : Owner(owner) { ++Owner._raising; }
            ~Depth() {
                --Owner._raising;
                Owner.Compact();
            }
        } depth(*this);
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied: the handler may remove itself, which must not destroy the callable mid-call.
            if (!_handlers[i].Call) continue;
            const Handler call = _handlers[i].Call;
            call(args...);
        }
    }

  private:
    struct Entry {
        std::uint64_t Key;
        Handler Call;
    };
    // Entries are only erased outside raises, so indices stay good while handlers run.
    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_handlers, [](const Entry& e) { return !e.Call; });
    }

    std::vector<Entry> _handlers;
    Id _nextId = 1;
    int _raising = 0;
};

}  // namespace Ombrel::Engine
