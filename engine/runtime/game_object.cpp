/*
 * Keeps the tree of objects and the components on them. Parent and child hold plain pointers to
 * each other, so SetParent changes both sides together. Whether an object is active depends on its
 * own switch and those of its ancestors; SetActive and SetParent compare the result before and
 * after a change and tell the world when it differs.
 */
#include "engine/runtime/game_object.h"

#include <algorithm>

#include "engine/runtime/world.h"

namespace Ombrel::Engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject::~GameObject() {
    Kill();
    for (auto& component : _components) component->Kill();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive ancestor both answers are false, so the switch is stored without telling
    // the world.
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (before != after) _world.HierarchyChanged(*this, after);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == _parent) return;
    // Parenting under oneself or a descendant would make a cycle.
    for (const GameObject* p = parent; p; p = p->_parent) {
        if (p == this) return;
    }
    // The world pose has to be read while the old parent is still in place.
    const Vector3 position = _transform.Position();
    const float rotation = _transform.Rotation();
    const Vector2 scale = _transform.LossyScale();
    const bool before = ActiveInHierarchy();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    _transform.Moved();
    if (keepWorld) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        const Vector2 parentScale = _parent ? _parent->_transform.LossyScale() : Vector2{1, 1};
        // World scale 6 under a parent of scale 2 becomes local 3; for a parent axis of 0 the
        // world value is kept.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        _transform.SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y)});
    }
    // An object moved under a parent being destroyed is destroyed with it.
    if (_parent && _parent->_destroying && !_destroying) _world.Destroy(*this);
    const bool after = ActiveInHierarchy();
    if (before != after) _world.HierarchyChanged(*this, after);
}

int GameObject::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The object is already out of the list: of 3 siblings 2 remain, so index 9 becomes 2, the
    // end.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + at, this);
}

GameObject& GameObject::CreateChild(std::string name) {
    return _world.CreateObject(std::move(name), this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* child : _children) {
        if (child->_destroying || child->_name != first) continue;
        if (slash == std::string_view::npos) return child;
        // When this child lacks the rest of the path, the search goes on to later siblings of the
        // same name.
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> list;
    for (const auto& c : _components) {
        if (!c->_destroying) list.push_back(c.get());
    }
    return list;
}

void GameObject::Attach(std::unique_ptr<Component> component, TypeKey type) {
    Component& added = *component;
    added._owner = this;
    added._type = &_world.TypeOf(type);
    _components.push_back(std::move(component));
    // Registered last, so the world receives a component whose owner and type are set.
    _world.Register(added);
}

}  // namespace Ombrel::Engine
