#pragma once
// A named node of the object tree: an active flag, a transform, children and components. Objects are
// made by the World (World::CreateObject, GameObject::CreateChild) and destroyed through it at the end
// of the frame; they never move in memory, so pointers stay good until then and Refs after.

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/transform.h"

namespace Ombrel::Engine {

class World;

// A named node of the world's tree, with a transform and components.
class GameObject final : public Object {
  public:
    // Made by the world; use World::CreateObject.
    GameObject(World& world, std::string name);
    ~GameObject();

    // Its name, world and transform.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Its own active flag; it is active in the world only when every parent is too.
    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    // Switching on wakes (Awake/OnEnable) what the subtree now brings to life; switching off runs
    // OnDisable through the subtree and stops its routines.
    void SetActive(bool active);
    // Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Its place in the tree.
    GameObject* Parent() const { return _parent; }
    const std::vector<GameObject*>& Children() const { return _children; }
    // Moves the object under another parent (nullptr: a root). With keepWorld its world position,
    // rotation and scale stay as they were; otherwise its local values are kept.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // The object's place among its parent's children (0 first; the UI draws later children on top).
    // Roots keep their creation order: a root reads 0 and does not move.
    int SiblingIndex() const;
    // Moves the object to a place among its siblings, clamped to the first and last.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT_MAX); }
    GameObject& CreateChild(std::string name);
    // The first direct child with that name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;

    // Adds a component built from the arguments; see component.h for when it is awoken.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), TypeKeyOf<T>());
        return added;
    }

    // Lookups by type (a component's own, a base class or an interface), with no type search once
    // the world has met the pair of types. Components being destroyed are skipped by every lookup.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroying) continue;
            if (T* found = c->As<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        ForEachComponent<T>([&](T& t) { found.push_back(&t); });
        return found;
    }
    // Calls f(T&) for each component of type T in order, making no list: for walks done every frame.
    // Components added meanwhile are not visited.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        const std::size_t count = _components.size();
        for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroying) continue;
            if (T* t = c.As<T>()) f(*t);
        }
    }
    // This object first, then each ancestor in turn.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (T* found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // This object first, then its subtree depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) return found;
        for (const GameObject* child : _children) {
            if (T* found = child->GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }
    std::vector<Component*> Components() const;

  private:
    friend class World;

    void Attach(std::unique_ptr<Component> component, TypeKey type);

    World& _world;
    std::string _name;
    Transform _transform{*this};
    bool _activeSelf = true;
    bool _destroying = false;
    bool _kept = false;
    bool _reaped = false;  // taken by the destruction under way
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace Ombrel::Engine
