#pragma once
// What a component can be found as, answered without a type search on every lookup. Each concrete
// component type has one record in its world; the record learns, the first time it is asked, whether
// its type is (or derives from) another, and keeps the answer. A lookup of the concrete type itself
// is a comparison of keys.

#include <type_traits>
#include <utility>
#include <vector>

namespace Ombrel::Engine {

class Component;

// One key per C++ type, the same in every translation unit.
using TypeKey = const void*;
template <class T>
inline constexpr char TypeKeyTag = 0;
template <class T>
constexpr TypeKey TypeKeyOf() {
    return &TypeKeyTag<std::remove_cv_t<T>>;
}

// One concrete component type, as its world has come to know it. Used on the world's thread only.
class ComponentType {
  public:
    explicit ComponentType(TypeKey key) : _key(key) {}

    // The concrete type's key.
    TypeKey Key() const { return _key; }

    // Whether `component` (whose concrete type this is) is a T: its own type, a base class or an
    // interface it implements.
    template <class T>
    bool Is(Component& component) const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
            return true;
        } else {
            return _key == TypeKeyOf<T>() || Learn(TypeKeyOf<T>(), component, &Test<T>);
        }
    }
    // `component` as a T, or nullptr when it is none.
    template <class T>
    T* As(Component& component) const {
        if (!Is<T>(component)) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(&component);
        } else {
            // An interface beside Component: the cast across is made only for a type that has it.
            return dynamic_cast<T*>(&component);
        }
    }

    // How many answers it has learnt (each took one type search).
    std::size_t Learnt() const { return _answers.size(); }

  private:
    template <class T>
    static bool Test(Component& component) {
        return dynamic_cast<T*>(&component) != nullptr;
    }
    // The kept answer for `key`, learnt from `test` on first need.
    bool Learn(TypeKey key, Component& component, bool (*test)(Component&)) const {
        for (const auto& [known, is] : _answers) {
            if (known == key) return is;
        }
        const bool is = test(component);
        _answers.emplace_back(key, is);
        return is;
    }

    TypeKey _key;
    mutable std::vector<std::pair<TypeKey, bool>> _answers;
};

}  // namespace Ombrel::Engine
