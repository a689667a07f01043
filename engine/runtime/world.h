#pragma once
// The running game: the object tree, the scenes, time, input, routines and the frame loop, with no
// window or GL of its own (the Application drives it; tests drive it directly with Step).
//
// One frame (Step):
//   1. time advances (input was fed before the call)
//   2. pending Starts, then Update of every active, enabled component, in creation order
//   3. routines that are due resume, in the order they were started
//   4. LateUpdate, in creation order
//   5. render passes, by their order
//   6. what was destroyed during the frame is destroyed (OnDisable, OnDestroy, memory freed, Refs empty)
//   7. a requested scene loads
//
// A World makes itself current while it lives (World::Current), for code with no object at hand,
// such as the game's process-wide stores; worlds nest in stack order.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/runtime/build_info.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"

namespace Ombrel::Engine {

// One running game: its objects and components, scenes, frame loop, routines, services and clocks.
class World {
  public:
    // What builds a scene's objects, and a render pass drawn once a frame.
    using SceneBuilder = std::function<void(World&)>;
    using RenderPass = std::function<void()>;

    // An empty world with no scene loaded.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The innermost living world, or nullptr.
    static World* Current();

    // Objects. A new object is active, at the origin, a root when parent is nullptr.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object and its subtree (or one component) for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The first object with that name, depth first through the roots in creation order; inactive
    // objects count, objects being destroyed do not.
    GameObject* FindObject(std::string_view name) const;
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // While a BuildScope lives, components added are not awoken; when the outermost scope ends they
    // are awoken and enabled in creation order, as if the whole batch had been loaded at once. This
    // lets a builder wire fields and references before any Awake reads them. Scene builders run inside
    // one.
    class BuildScope {
      public:
        // Holds back Awake until the outermost scope ends.
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& _world;
    };

    // Scenes, built in code by their builders.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads the scene at the end of the current frame: every object not kept is destroyed, then the
    // builder runs. An unknown name is logged and ignored. The last request of a frame wins.
    void LoadScene(std::string_view name);
    // Loads at once; for the first scene, before any frame. Called during a frame or from a callback of
    // any kind it waits, like LoadScene, for the end of the frame. Returns false for an unknown name.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveScene() const { return _activeScene; }
    // Keeps a root object (and its subtree) alive across scene loads; a child is first made a root.
    void KeepAcrossLoads(GameObject& object);
    // Run once by RunStartHooks, before the first scene loads: the place to reset process-wide state.
    void AddStartHook(std::function<void()> hook);
    void RunStartHooks();

    // One frame, as described above. realSeconds is the wall-clock time since the previous frame; the
    // capture step replaces it when one is set.
    void Step(double realSeconds);

    // Render passes run in ascending order (ties in the order added) at the render step of each frame.
    std::uint64_t AddRenderPass(int order, RenderPass pass);
    void RemoveRenderPass(std::uint64_t id);
    // Off: render passes still run (the UI lays out and routes input there) but draw nothing, so a
    // headless run skips the cost of frames nobody sees.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }

    // Application events, passed to every active and enabled component at once.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // The world's clocks, input, cosmetic random numbers, routines and build queries.
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Input& GetInput() { return _input; }
    const Input& GetInput() const { return _input; }
    Random& GetRandom() { return _random; }
    RoutineScheduler& Routines() { return _routines; }
    BuildInfo& Build() { return _build; }
    const BuildInfo& Build() const { return _build; }

    // The screen the game sees, in pixels: the whole drawable, or the portrait column inside it.
    int ScreenWidth() const { return _screen.Width; }
    int ScreenHeight() const { return _screen.Height; }
    // The screen's lower-left corner in the drawable, in pixels.
    int ScreenX() const { return _screen.X; }
    int ScreenY() const { return _screen.Y; }
    // All four at once.
    const Viewport& Screen() const { return _screen; }
    // The window's drawable size in pixels, kept up to date by the Application.
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    void SetScreenSize(int width, int height);
    // Off (none) at first. With an aspect (width / height), a drawable wider than it keeps the game in a
    // centred column of that aspect and the drawable's full height, so a layout made for portrait
    // screens plays the same in a landscape window; the bars beside it stay as the frame was cleared.
    void SetPortraitColumn(std::optional<float> widestAspect);

    // Storage: the app's private data folder and the preferences kept in it. Until a folder is set,
    // Data() throws StorageError (which file stores log as a failed read or write) and the
    // preferences live in memory only. The world flushes the preferences when it is destroyed.
    void UseDataFolder(std::filesystem::path root);
    DataFolder& Data();
    Preferences& Prefs() { return _preferences; }

    // Per-world state of the layers above (a UI system, a sprite batcher): one instance per type, made
    // on first request from World& when T takes it, else by default; destroyed with the world, after
    // every object (so components may still reach it in OnDestroy), newest first.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>) {
            made = std::make_unique<T>(*this);
        } else {
            made = std::make_unique<T>();
        }
        return AddService(std::move(made));
    }
    // Hands the world a service made elsewhere (one opened on a worker thread, say); the type must
    // have none yet.
    template <class T>
    T& AddService(std::unique_ptr<T> made) {
        if (FindService<T>()) throw std::logic_error("the world has this service already");
        T& service = *made;
        _services.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(made))});
        return service;
    }
    template <class T>
    T* FindService() const {
        for (const auto& [type, service] : _services) {
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        }
        return nullptr;
    }

    // Launch settings by name (the game's command-line options land here): nullopt when not given.
    std::optional<std::string> Setting(std::string_view name) const;
    void SetSetting(std::string name, std::string value);

  private:
    friend class GameObject;
    friend class Component;

    // Calls `call` on every live component in creation order: the application's notices.
    template <class Call>
    void NotifyLive(Call call);
    // The record of a concrete component type, made on first need.
    const ComponentType& TypeOf(TypeKey key);
    void Register(Component& component);
    void Refresh(Component& component);
    void HierarchyChanged(GameObject& object, bool nowActive);
    void DestroyPending();
    void DestroyAll();
    void EndBuild();
    void RunFrame(double realSeconds);
    void LoadRequestedScene();

    Time _time;
    Input _input;
    Random _random;
    RoutineScheduler _routines;
    BuildInfo _build;
    World* _previous = nullptr;

    std::unordered_map<TypeKey, ComponentType> _types;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order
    std::vector<Component*> _pendingAwake;
    int _buildDepth = 0;
    // Walks of the component list and the tree under way; a scene cannot load in the middle of one.
    int _busy = 0;
    struct Busy {
        World& Owner;
        explicit Busy(World& owner) : Owner(owner) { ++Owner._busy; }
        ~Busy() { --Owner._busy; }
    };
    // The lists of each switch of an object on or off under way (a callback may switch another).
    struct Switching {
        std::vector<GameObject*> Stack;
        std::vector<Component*> Affected;
    };
    std::deque<Switching> _switching;  // a deque: a nested switch adding lists moves no outer one
    std::size_t _switchDepth = 0;
    std::vector<GameObject*> _doomedObjects;
    std::vector<Component*> _doomedComponents;

    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::optional<std::string> _requestedScene;
    std::string _activeScene;
    std::vector<std::function<void()>> _startHooks;

    struct Pass {
        int Order;
        std::uint64_t Id;
        std::shared_ptr<const RenderPass> Draw;
    };
    std::vector<Pass> _passes;
    std::uint64_t _nextPassId = 1;
    bool _drawing = true;

    std::map<std::string, std::string, std::less<>> _settings;
    void PlaceScreen();
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    std::optional<float> _columnAspect;
    Viewport _screen;
    std::optional<DataFolder> _data;
    Preferences _preferences;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _services;
};

}  // namespace Ombrel::Engine
