/*
 * Drives components through their lifecycle and owns the objects they sit on. Register, or the end
 * of a build, hands a component to Refresh, which alone decides on Awake and OnEnable; the frame
 * loop then starts and updates those left live. Destroy only marks and queues, and DestroyPending
 * later runs the final callbacks and frees the memory, at the end of a frame, in a scene load or
 * at teardown. Busy counts the walks under way, so that LoadSceneNow postpones itself instead of
 * freeing objects beneath a running callback.
 */
#include "engine/runtime/world.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace Ombrel::Engine {
namespace {

World* g_current = nullptr;

// Lifecycle callbacks run guarded: a throwing component is logged and the frame goes on.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (GameObject* child : object.Children()) CollectSubtree(*child, out);
}

}  // namespace

// Component callbacks are private to the class hierarchy; World calls them through these.
struct LifecycleCalls {
    static void Awake(Component& c) {
        Guarded([&] { c.Awake(); });
    }
    static void OnEnable(Component& c) {
        Guarded([&] { c.OnEnable(); });
    }
    static void Start(Component& c) {
        Guarded([&] { c.Start(); });
    }
    static void Update(Component& c) {
        Guarded([&] { c.Update(); });
    }
    static void LateUpdate(Component& c) {
        Guarded([&] { c.LateUpdate(); });
    }
    static void OnDisable(Component& c) {
        Guarded([&] { c.OnDisable(); });
    }
    static void OnDestroy(Component& c) {
        Guarded([&] { c.OnDestroy(); });
    }
    static void OnApplicationPause(Component& c, bool v) {
        Guarded([&] { c.OnApplicationPause(v); });
    }
    static void OnApplicationFocus(Component& c, bool v) {
        Guarded([&] { c.OnApplicationFocus(v); });
    }
    static void OnApplicationQuit(Component& c) {
        Guarded([&] { c.OnApplicationQuit(); });
    }
};

// _time is declared before _routines in the class, so it is already constructed when the scheduler
// receives it.
World::World() : _routines(_time) {
    _previous = g_current;
    g_current = this;
}

World::~World() {
    DestroyAll();
    // Last, so what components store while being torn down is kept too.
    _preferences.Flush();
    while (!_services.empty()) _services.pop_back();
    // Restored last, so callbacks and service destructors that run during teardown still find this
    // world through Current().
    g_current = _previous;
}

World* World::Current() {
    return g_current;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& made = *object;
    _objects.push_back(std::move(object));
    if (parent) {
        made._parent = parent;
        parent->_children.push_back(&made);
        // The parent's subtree was marked before this child existed, so the child has to be doomed
        // separately.
        if (parent->_destroying) Destroy(made);
    }
    return made;
}

void World::Destroy(GameObject& object) {
    if (object._destroying) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is marked at once, so the remaining phases of this frame skip its
    // components, but only the top object is queued. DestroyPending collects the subtree again
    // from there.
    for (GameObject* o : subtree) {
        o->_destroying = true;
        for (auto& c : o->_components) c->_destroying = true;
    }
    _doomedObjects.push_back(&object);
}

void World::Destroy(Component& component) {
    // A component already marked through its object is not queued again; it goes with that object.
    if (component._destroying) return;
    component._destroying = true;
    _doomedComponents.push_back(&component);
}

GameObject* World::FindObject(std::string_view name) const {
    std::vector<GameObject*> stack;
    for (const auto& o : _objects) {
        if (o->_parent || o->_destroying) continue;
        stack.clear();
        stack.push_back(o.get());
        while (!stack.empty()) {
            GameObject* current = stack.back();
            stack.pop_back();
            // Skipping a doomed object also skips its children, since they are not pushed yet.
            // With roots A (children B and C) and D, the visiting order is A, B, C, D.
            if (current->_destroying) continue;
            if (current->_name == name) return current;
            // Reversed so the first child comes off the stack first.
            for (auto it = current->_children.rbegin(); it != current->_children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects) {
        if (!o->_parent && !o->_destroying) roots.push_back(o.get());
    }
    return roots;
}

World::BuildScope::BuildScope(World& world) : _world(world) {
    ++_world._buildDepth;
}

World::BuildScope::~BuildScope() {
    // With two nested scopes the depth goes 2, 1, 0, and only the last step wakes the batch.
    if (--_world._buildDepth == 0) _world.EndBuild();
}

void World::EndBuild() {
    // Awakening may add components, which then wake at once since the build is over.
    const Busy busy(*this);
    const auto pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    // A component on an inactive object stays asleep here, and wakes when HierarchyChanged
    // refreshes it after its object becomes active.
    for (Component* c : pending) Refresh(*c);
}

const ComponentType& World::TypeOf(TypeKey key) {
    // The record is built from the key only when absent. References to it stay valid as the map
    // grows, because an unordered_map never moves its elements.
    return _types.try_emplace(key, key).first->second;
}

void World::Register(Component& component) {
    _components.push_back(&component);
    if (component._owner->_destroying) {
        Destroy(component);
    } else if (_buildDepth > 0) {
        _pendingAwake.push_back(&component);
    } else {
        Refresh(component);
    }
}

// Brings a component's callbacks in line with its flags, and does nothing when they already agree,
// so it may be called after any change. A doomed component is left alone: DestroyPending gives it
// its OnDisable.
void World::Refresh(Component& c) {
    if (c._destroying) return;
    // Awake runs at most once, and never inside a build. It does not depend on _enabled, so a
    // disabled component on an active object still awakes but gets no OnEnable.
    if (!c._awoken && _buildDepth == 0 && c._owner->ActiveInHierarchy()) {
        c._awoken = true;
        LifecycleCalls::Awake(c);
    }
    // Awake may have switched things off again, so the state is read afresh.
    const bool want = !c._destroying && c._awoken && c._enabled && c._owner->ActiveInHierarchy();
    if (want && !c._live) {
        // Set before the callback, so a nested Refresh from inside OnEnable sees the new state and
        // does not call it a second time. The same holds for OnDisable below.
        c._live = true;
        LifecycleCalls::OnEnable(c);
    } else if (!want && c._live) {
        c._live = false;
        LifecycleCalls::OnDisable(c);
    }
}

void World::HierarchyChanged(GameObject& object, bool nowActive) {
    // Only the part of the subtree whose own flags are on changes state; the list is taken first so
    // callbacks that reshape the tree do not disturb the walk (nothing is freed before the frame ends).
    // Callbacks may switch other objects, so each nested call has its own lists, kept for the next.
    if (_switching.size() <= _switchDepth) _switching.emplace_back();
    Switching& lists = _switching[_switchDepth];
    struct Nested {
        std::size_t& Depth;
        explicit Nested(std::size_t& depth) : Depth(++depth) {}
        ~Nested() { --Depth; }
    } nested(_switchDepth);
    lists.Affected.clear();
    // The switched object goes in whatever its own flag says, as it is the one changing. A child
    // switched off itself was inactive before and stays so, hence its branch is skipped.
    lists.Stack.assign(1, &object);
    while (!lists.Stack.empty()) {
        GameObject* o = lists.Stack.back();
        lists.Stack.pop_back();
        for (auto& c : o->_components) lists.Affected.push_back(c.get());
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) {
            if ((*it)->_activeSelf) lists.Stack.push_back(*it);
        }
    }
    const Busy busy(*this);
    for (Component* c : lists.Affected) {
        // Switching an object off ends the routines of its components, including those that were
        // disabled and get no OnDisable from Refresh.
        if (!nowActive) _routines.StopAll(c);
        Refresh(*c);
    }
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    _scenes[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("There is no scene named \"" + std::string(name) + "\".");
        return;
    }
    _requestedScene = std::string(name);
}

bool World::LoadSceneNow(std::string_view name) {
    if (_busy > 0) {
        // Tearing the scene down now would free objects a walk of the world is still on.
        LoadScene(name);
        // True here means the request was accepted, not that the scene has been built.
        return HasScene(name);
    }
    const auto scene = _scenes.find(name);
    if (scene == _scenes.end()) {
        Log::Error("There is no scene named \"" + std::string(name) + "\".");
        return false;
    }
    for (GameObject* root : Roots()) {
        // The kept flag counts only on roots: a kept object later placed under an ordinary root is
        // destroyed with it.
        if (!root->_kept) Destroy(*root);
    }
    // The old scene is torn down completely before the builder runs, and its last callbacks still
    // see the old name in ActiveScene().
    DestroyPending();
    _activeScene = scene->first;
    // Copied: a builder may register scenes, which could replace this one under our feet.
    const SceneBuilder builder = scene->second;
    // Ends after the return statement, so the new components awake once the builder has finished.
    // If the builder throws, the error is logged, the objects made so far stay and awake, and the
    // result is still true.
    BuildScope build(*this);
    Guarded([&] { builder(*this); });
    return true;
}

void World::KeepAcrossLoads(GameObject& object) {
    // LoadSceneNow checks roots only, so a child has to leave its parent to be spared.
    if (object._parent) object.SetParent(nullptr, true);
    object._kept = true;
}

void World::AddStartHook(std::function<void()> hook) {
    _startHooks.push_back(std::move(hook));
}

void World::RunStartHooks() {
    for (const auto& hook : _startHooks) Guarded(hook);
}

void World::Step(double realSeconds) {
    RunFrame(realSeconds);
    // RunFrame's Busy has ended by now; inside it LoadSceneNow would only queue the request again.
    LoadRequestedScene();
}

void World::RunFrame(double realSeconds) {
    const Busy busy(*this);
    _time.Advance(realSeconds);

    // Snapshots of the count: what is added during a phase waits for the next frame.
    std::size_t count = _components.size();
    // Indexed rather than iterated, because a callback may add components and make the vector
    // reallocate. Nothing is removed before DestroyPending, so the indices keep their meaning.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && !c->_started && !c->_destroying) {
            // Set first, so a Start that throws is logged once and not retried next frame.
            c->_started = true;
            LifecycleCalls::Start(*c);
        }
    }
    count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && c->_started && !c->_destroying) LifecycleCalls::Update(*c);
    }

    _routines.Step();

    // This count includes components added during Update, but they are not started yet, so the
    // _started test keeps them out until the next frame.
    count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_live && c->_started && !c->_destroying) LifecycleCalls::LateUpdate(*c);
    }

    const std::size_t passes = _passes.size();
    for (std::size_t i = 0; i < passes && i < _passes.size(); ++i) {
        // Held, not copied: the pass may remove itself while it runs, and a copy could allocate.
        const std::shared_ptr<const RenderPass> draw = _passes[i].Draw;
        Guarded(*draw);
    }

    DestroyPending();
    _input.EndFrame();
}

void World::LoadRequestedScene() {
    if (!_requestedScene) return;
    const std::string scene = std::move(*_requestedScene);
    // Cleared before loading, so a request made by the new scene's builder or its Awake calls
    // survives for the next frame.
    _requestedScene.reset();
    LoadSceneNow(scene);
}

std::uint64_t World::AddRenderPass(int order, RenderPass pass) {
    const std::uint64_t id = _nextPassId++;
    // upper_bound lands after equal orders, which keeps ties in the order added: with orders 0,
    // 10, 10, a new 10 goes last and a new 5 goes second.
    const auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                                     [](int o, const Pass& p) { return o < p.Order; });
    _passes.insert(at, Pass{order, id, std::make_shared<const RenderPass>(std::move(pass))});
    return id;
}

void World::RemoveRenderPass(std::uint64_t id) {
    std::erase_if(_passes, [id](const Pass& p) { return p.Id == id; });
}

template <class Call>
void World::NotifyLive(Call call) {
    const Busy busy(*this);
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // Tests only _live, so a component that is enabled but has not had its Start yet is
        // notified too.
        if (c->_live && !c->_destroying) call(*c);
    }
}

void World::NotifyPause(bool paused) {
    NotifyLive([paused](Component& c) { LifecycleCalls::OnApplicationPause(c, paused); });
}

void World::NotifyFocus(bool focused) {
    NotifyLive([focused](Component& c) { LifecycleCalls::OnApplicationFocus(c, focused); });
}

void World::NotifyQuit() {
    NotifyLive([](Component& c) { LifecycleCalls::OnApplicationQuit(c); });
}

std::optional<std::string> World::Setting(std::string_view name) const {
    const auto it = _settings.find(name);
    if (it == _settings.end()) return std::nullopt;
    return it->second;
}

void World::SetSetting(std::string name, std::string value) {
    _settings[std::move(name)] = std::move(value);
}

void World::SetScreenSize(int width, int height) {
    _drawableWidth = width;
    _drawableHeight = height;
    PlaceScreen();
}

void World::SetPortraitColumn(std::optional<float> widestAspect) {
    // An aspect of zero or below turns the column off, the same as passing none.
    _columnAspect = widestAspect && *widestAspect > 0 ? widestAspect : std::nullopt;
    PlaceScreen();
}

void World::PlaceScreen() {
    _screen = {0, 0, _drawableWidth, _drawableHeight};
    if (!_columnAspect || _drawableHeight <= 0) return;
    // For an aspect of 0.5625 and a drawable of 1920 by 1080, 607.5 rounds to a column of 608,
    // placed at x = (1920 - 608) / 2 = 656. A drawable no wider than the column is used whole.
    const int column = std::max(static_cast<int>(std::lround(*_columnAspect * _drawableHeight)), 1);
    if (_drawableWidth <= column) return;
    _screen.X = (_drawableWidth - column) / 2;
    _screen.Width = column;
}

void World::UseDataFolder(std::filesystem::path root) {
    // The folder is placed first because the preferences are built on it.
    _data.emplace(std::move(root));
    _preferences = Preferences(*_data);
}

DataFolder& World::Data() {
    if (!_data) throw StorageError("No data folder has been set.");
    return *_data;
}

void World::DestroyPending() {
    const Busy busy(*this);
    // Callbacks below may destroy more; each round takes what is doomed so far.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        const auto objects = std::move(_doomedObjects);
        const auto components = std::move(_doomedComponents);
        _doomedObjects.clear();
        _doomedComponents.clear();

        std::vector<GameObject*> dyingObjects;
        for (GameObject* o : objects) CollectSubtree(*o, dyingObjects);
        std::vector<Component*> dying;
        auto take = [&dying](Component* c) {
            // A component can be reached twice, for instance when it was destroyed alone and its
            // object was destroyed later in the same frame. The flag lets it through once.
            if (c->_reaped) return;
            c->_reaped = true;
            dying.push_back(c);
        };
        for (GameObject* o : dyingObjects) {
            for (auto& c : o->_components) take(c.get());
        }
        for (Component* c : components) take(c);

        // Every OnDisable of the round runs before the first OnDestroy, and no memory is freed
        // until both loops are done, so these callbacks can still reach the other dying objects.
        for (Component* c : dying) {
            if (c->_live) {
                c->_live = false;
                LifecycleCalls::OnDisable(*c);
            }
        }
        for (Component* c : dying) {
            _routines.StopAll(c);
            // A component that never awoke, such as one on an object that was inactive from the
            // start, gets no OnDestroy.
            if (c->_awoken) LifecycleCalls::OnDestroy(*c);
        }

        // Children made under a dying object during its callbacks are doomed too and go in a later
        // round; until then they stand as roots.
        for (GameObject* o : dyingObjects) o->_reaped = true;
        for (GameObject* o : dyingObjects) {
            // All objects of the round are marked before this loop, so the test separates a
            // surviving parent, which must drop the child, from a dying one, whose list goes with
            // it.
            if (o->_parent && !o->_parent->_reaped) std::erase(o->_parent->_children, o);
            for (GameObject* child : o->_children) {
                if (!child->_reaped) {
                    child->_parent = nullptr;
                    // Its kept world map still includes the parent that is about to be freed.
                    child->_transform.Moved();
                }
            }
        }
        // Both lists are pruned while the components still exist, as the test reads a flag through
        // each pointer.
        std::erase_if(_components, [](Component* c) { return c->_reaped; });
        std::erase_if(_pendingAwake, [](Component* c) { return c->_reaped; });
        for (Component* c : dying) {
            GameObject& owner = *c->_owner;
            // Components of a dying object are freed along with it when _objects is pruned below;
            // only those whose object lives on are removed one by one.
            if (owner._reaped) continue;
            c->Kill();
            std::erase_if(owner._components, [c](const auto& owned) { return owned.get() == c; });
        }
        std::erase_if(_objects, [](const auto& o) { return o->_reaped; });
    }
}

void World::DestroyAll() {
    // Objects doomed earlier are missing from Roots() but already queued, so DestroyPending takes
    // them as well.
    for (GameObject* root : Roots()) Destroy(*root);
    DestroyPending();
}

}  // namespace Ombrel::Engine
