#pragma once
// Short-lived effect renderers made once, on first need, and reused. The pool keeps no "taken" flag:
// each item is asked whether it is free, so an item comes back the moment its user switches it off.

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/game_object.h"

namespace Ombrel::Game {

template <class T>
class RendererPool {
  public:
    virtual ~RendererPool() = default;
    RendererPool(const RendererPool&) = delete;
    RendererPool& operator=(const RendererPool&) = delete;

    // The earliest-made free item, woken; a new one only when every item is in use.
    T& Take() {
        for (T* item : _all) {
            if (Free(*item)) {
                Wake(*item);
                return *item;
            }
        }
        T& made = Make();
        _all.push_back(&made);
        Wake(made);
        return made;
    }

    // Every item made, in the order made.
    const std::vector<T*>& Items() const { return _all; }

  protected:
    RendererPool(Engine::GameObject& parent, std::string name) : Parent(parent), Name(std::move(name)) {}

    // One new item under Parent, named Name.
    virtual T& Make() = 0;
    // Whether the item may be reused at this moment.
    virtual bool Free(const T& item) const = 0;
    // Makes the item live again.
    virtual void Wake(T& item) = 0;

    Engine::GameObject& Parent;
    const std::string Name;

  private:
    // Only grows: items live as long as Parent.
    std::vector<T*> _all;
};

}  // namespace Ombrel::Game
