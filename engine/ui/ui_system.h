// The UI of one world (a world service): its canvases laid out to the screen, the pointer routed to
// their elements, and their graphics drawn over the world in one render pass. It answers the
// world's "is the pointer over UI".
//
// Each frame, in the render step: canvases are fitted to the screen and their rectangles laid out;
// the frame's pointer press, moves, release and wheel steps become UI events (handlers run here, between
// the frame's updates and the next's); then every graphic is collected in drawing order (canvases
// by sorting order, each tree parent before children, children in order) and drawn. The topmost
// element under a point is the last drawn that catches the pointer, so touches agree with the picture.
#pragma once

#include "engine/math/geometry.h"
#include "engine/runtime/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ombrel::Engine {

class Canvas;
class WorldTextResources;
class GameObject;
class UiRenderer;
class World;

// The world's UI: its canvases, their layout, pointer routing and drawing.
class UiSystem {
  public:
    // The world's UI system, made when it has none.
    static UiSystem& Of(World& world);
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The screen in pixels: as set here, else the world's, else the current GL window's drawable, else
    // 1080 x 1920.
    Vector2 ScreenSize() const;
    // Where the screen lies in the framebuffer drawn into: at the world's screen's place in the window,
    // at the origin for a screen set here.
    Viewport ScreenArea() const;
    // Draw calls of the last frame's UI pass (0 before one was drawn).
    int LastDrawCalls() const;
    void SetScreenSize(std::optional<Vector2> size) { _screenOverride = size; }
    // The framebuffer drawn into: 0, the window's, unless set (a render target when capturing frames).
    void SetTargetFramebuffer(unsigned framebuffer) { _framebuffer = framebuffer; }

    // One UI frame, as described above; the world's render pass calls it.
    void Frame();
    // Lets go of the pointer at once: the pressed element gets its up, nothing clicks, hovers end.
    void CancelPointer() { _router.Cancel(); }
    // The topmost element under a screen point that catches the pointer, as last drawn.
    GameObject* Raycast(Vector2 screen) const;
    // What the last frame drew.
    const UiDrawList& DrawList() const { return _drawList; }

    // Routes pointer events between elements: answers the router's questions about the tree.
    struct Scene {
        using Node = Ref<GameObject>;
        UiSystem* System;
        Node Raycast(Vector2 screen) const;
        Node Parent(const Node& node) const;
        bool Handles(const Node& node, PointerEvent event) const;
        void Send(const Node& node, PointerEvent event, const PointerEventData& data) const;
    };

  private:
    struct Entry {
        Ref<Graphic> Drawn;
        const Canvas* Owner;
        Affine2 ToScreen;
        std::optional<Rect> Clip;
        float Alpha;
        bool BlocksRaycasts;
    };
    void LayOut();
    void LayOutChildren(GameObject& object);
    void Collect();
    void Walk(GameObject& object, const Canvas& canvas, float alpha, bool blocks, std::optional<Rect> clip);
    void RouteInput();
    void BuildDrawList();
    void BuildDrawListOnce();
    // The world's fonts and glyph atlas, shared with world-space text; its atlas is null when the fonts
    // cannot be read (it says so once), and labels then stay blank.
    WorldTextResources& Text();

    World& _world;
    std::vector<Canvas*> _canvases;  // in the order enabled
    std::vector<Canvas*> _order;     // the same, by sorting order (kept to spare a list a frame)
    std::vector<Entry> _entries;     // drawing order
    UiDrawList _drawList;
    Scene _scene{this};
    PointerRouter<Scene> _router{_scene};
    std::optional<Vector2> _screenOverride;
    unsigned _framebuffer = 0;
    std::uint64_t _pass = 0;
    Vector2 _lastPointer{};
    bool _delivered = false;                // a pointer event reached a handler this frame
    std::unique_ptr<UiRenderer> _renderer;  // made with the first frame that has GL
};

}  // namespace Ombrel::Engine
