#include "engine/ui/ui_system.h"

#include "engine/log/log.h"
#include "engine/render/world_text.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Ombrel::Engine {

namespace {

// After the world's own passes: the UI draws over everything.
constexpr int UiPassOrder = 1000;

// Calls `f` on each active, enabled component of the object that handles Handler.
template <class Handler, class F>
void EachHandler(GameObject& object, F&& f) {
    object.ForEachComponent<Component>([&](Component& c) {
        if (c.IsActiveAndEnabled() && c.Is<Handler>()) f(c);
    });
}

template <class Handler>
bool HasHandler(GameObject& object) {
    bool found = false;
    EachHandler<Handler>(object, [&](Component&) { found = true; });
    return found;
}

// Calls `call` on each handler, re-checking each before its turn: an earlier handler may disable it.
template <class Handler, class F>
void Dispatch(GameObject& object, F&& call) {
    std::vector<Ref<Component>> targets;
    EachHandler<Handler>(object, [&](Component& c) { targets.emplace_back(&c); });
    for (const Ref<Component>& target : targets) {
        if (!target || !target->IsActiveAndEnabled()) continue;
        try {
            call(*target->As<Handler>());
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
    return world.Service<UiSystem>();
}

UiSystem::UiSystem(World& world) : _world(world) {
    _pass = _world.AddRenderPass(UiPassOrder, [this] { Frame(); });
    _world.GetInput().SetUiHitTest([this](Vector2 screen) { return Raycast(screen) != nullptr; });
}

UiSystem::~UiSystem() {
    _world.GetInput().SetUiHitTest(nullptr);
    _world.RemoveRenderPass(_pass);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    std::erase_if(_entries, [&](const Entry& e) { return e.Owner == &canvas; });
}

Vector2 UiSystem::ScreenSize() const {
    if (_screenOverride) return *_screenOverride;
    if (_world.ScreenWidth() > 0 && _world.ScreenHeight() > 0) {
        return {static_cast<float>(_world.ScreenWidth()), static_cast<float>(_world.ScreenHeight())};
    }
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {1080, 1920};
}

Viewport UiSystem::ScreenArea() const {
    // A screen set here is a target's own; the world's may be a column of the window.
    if (!_screenOverride && _world.ScreenWidth() > 0 && _world.ScreenHeight() > 0) return _world.Screen();
    const Vector2 size = ScreenSize();
    return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
}

void UiSystem::LayOut() {
    const Vector2 screen = ScreenSize();
    for (Canvas* canvas : _canvases) {
        canvas->Fit(screen);
        LayOutChildren(canvas->Owner());
    }
}

void UiSystem::LayOutChildren(GameObject& object) {
    // Parents first, so each child is placed in its parent's new rectangle. A switched-off subtree is
    // laid out when it is switched on again (RectTransform::OnEnable).
    for (GameObject* child : object.Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) rect->Apply();
        LayOutChildren(*child);
    }
}

void UiSystem::Collect() {
    _entries.clear();
    // By sorting order, ties in the order enabled: an insertion sort, stable with no buffer to make.
    _order = _canvases;
    for (std::size_t i = 1; i < _order.size(); ++i) {
        for (std::size_t j = i; j > 0 && _order[j]->SortingOrder < _order[j - 1]->SortingOrder; --j)
            std::swap(_order[j], _order[j - 1]);
    }
    for (Canvas* canvas : _order) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const GroupEffect above =
            canvas->Owner().Parent() ? GroupsAbove(*canvas->Owner().Parent()) : GroupEffect{};
        Walk(canvas->Owner(), *canvas, above.Alpha, above.BlocksRaycasts, std::nullopt);
    }
}

void UiSystem::Walk(GameObject& object, const Canvas& canvas, float alpha, bool blocks,
                    std::optional<Rect> clip) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (&object != &canvas.Owner() && object.GetComponent<Canvas>()) return;  // a canvas of its own
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (!group.IsActiveAndEnabled()) return;
        alpha = group.IgnoreParentGroups ? group.Alpha : alpha * group.Alpha;
        blocks = group.IgnoreParentGroups ? group.BlocksRaycasts : blocks && group.BlocksRaycasts;
    });
    const RectMask* mask = object.GetComponent<RectMask>();
    if (mask && mask->IsActiveAndEnabled()) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Rect bounds = TransformedBounds(object.GetTransform().LocalToWorld(), rect->GetRect());
            clip = clip ? clip->Intersect(bounds) : bounds;
        }
    }
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (!graphic.IsActiveAndEnabled()) return;
        _entries.push_back({graphic, &canvas, object.GetTransform().LocalToWorld(), clip, alpha, blocks});
    });
    for (GameObject* child : object.Children()) Walk(*child, canvas, alpha, blocks, clip);
}

GameObject* UiSystem::Raycast(Vector2 screen) const {
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        Graphic* graphic = it->Drawn.Get();
        if (!graphic || !graphic->RaycastTarget || !it->BlocksRaycasts || !graphic->IsActiveAndEnabled())
            continue;
        if (it->Clip && !it->Clip->Contains(screen)) continue;
        const auto local = ScreenPointToLocalPoint(it->ToScreen, screen);
        if (local && graphic->GetRectTransform().GetRect().Contains(*local)) return &graphic->Owner();
    }
    return nullptr;
}

UiSystem::Scene::Node UiSystem::Scene::Raycast(Vector2 screen) const {
    return Node(System->Raycast(screen));
}

UiSystem::Scene::Node UiSystem::Scene::Parent(const Node& node) const {
    return node ? Node(node->Parent()) : Node();
}

bool UiSystem::Scene::Handles(const Node& node, PointerEvent event) const {
    if (!node) return false;
    GameObject& o = *node;
    switch (event) {
        case PointerEvent::Enter:
            return HasHandler<IPointerEnterHandler>(o);
        case PointerEvent::Exit:
            return HasHandler<IPointerExitHandler>(o);
        case PointerEvent::Down:
            return HasHandler<IPointerDownHandler>(o);
        case PointerEvent::Up:
            return HasHandler<IPointerUpHandler>(o);
        case PointerEvent::Click:
            return HasHandler<IPointerClickHandler>(o);
        case PointerEvent::BeginDrag:
            return HasHandler<IBeginDragHandler>(o);
        case PointerEvent::Drag:
            return HasHandler<IDragHandler>(o);
        case PointerEvent::EndDrag:
            return HasHandler<IEndDragHandler>(o);
        case PointerEvent::Scroll:
            return HasHandler<IScrollHandler>(o);
    }
    return false;
}

void UiSystem::Scene::Send(const Node& node, PointerEvent event, const PointerEventData& data) const {
    if (!node) return;
    System->_delivered = true;
    GameObject& o = *node;
    switch (event) {
        case PointerEvent::Enter:
            return Dispatch<IPointerEnterHandler>(o, [&](auto& h) { h.OnPointerEnter(data); });
        case PointerEvent::Exit:
            return Dispatch<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(data); });
        case PointerEvent::Down:
            return Dispatch<IPointerDownHandler>(o, [&](auto& h) { h.OnPointerDown(data); });
        case PointerEvent::Up:
            return Dispatch<IPointerUpHandler>(o, [&](auto& h) { h.OnPointerUp(data); });
        case PointerEvent::Click:
            return Dispatch<IPointerClickHandler>(o, [&](auto& h) { h.OnPointerClick(data); });
        case PointerEvent::BeginDrag:
            return Dispatch<IBeginDragHandler>(o, [&](auto& h) { h.OnBeginDrag(data); });
        case PointerEvent::Drag:
            return Dispatch<IDragHandler>(o, [&](auto& h) { h.OnDrag(data); });
        case PointerEvent::EndDrag:
            return Dispatch<IEndDragHandler>(o, [&](auto& h) { h.OnEndDrag(data); });
        case PointerEvent::Scroll:
            return Dispatch<IScrollHandler>(o, [&](auto& h) { h.OnScroll(data); });
    }
}

void UiSystem::RouteInput() {
    const Input& input = _world.GetInput();
    const Vector2 at = input.PointerPosition();
    // A frame knows whether the pointer went down and up, not in which order: a release without a
    // press ends the held press; a press (with or without a release) starts a new one, and a release
    // in the same frame with the pointer no longer held makes it a quick tap.
    if (input.PointerCancelled() && !input.PointerPressed()) {
        _router.Cancel();  // every element lets go and nothing clicks
    } else if (input.PointerReleased() && !input.PointerPressed()) {
        _router.Move(at);
        _router.Release(at);
    } else {
        if (input.PointerPressed()) {
            _router.Press(at, input.PointerIsTouch());
        } else if (!(at == _lastPointer)) {
            _router.Move(at);  // a mouse hovers without a press; a finger only drags
        }
        if (input.PointerCancelled() && !input.PointerHeld()) {
            _router.Cancel();
        } else if (input.PointerReleased() && !input.PointerHeld()) {
            _router.Release(at);
        }
    }
    _lastPointer = at;
    if (!(input.ScrollDelta() == Vector2{})) _router.Wheel(at, input.ScrollDelta());
}

WorldTextResources& UiSystem::Text() {
    return _world.Service<WorldTextResources>();
}

void UiSystem::BuildDrawList() {
    // A label that grows or empties the atlas voids the coordinates of every label built before it:
    // build again, so that no frame draws text from a page that has changed under it. Each epoch after
    // the first begins with only the glyphs on screen, so this settles within a few passes.
    GlyphAtlas* atlas = Text().Atlas();
    for (int pass = 0; pass < 4; ++pass) {
        const std::uint64_t epoch = atlas ? atlas->Epoch() : 0;
        BuildDrawListOnce();
        if (!atlas || atlas->Epoch() == epoch) break;
    }
}

void UiSystem::BuildDrawListOnce() {
    _drawList.Clear();
    UiBuildContext context;
    WorldTextResources& text = Text();
    context.Atlas = text.Atlas();
    context.AtlasTexture = text.AtlasTexture();
    _drawList.SetWhite(context.Atlas ? context.AtlasTexture : nullptr,
                       context.Atlas ? context.Atlas->WhiteUv() : Vector2{});
    for (const Entry& entry : _entries) {
        Graphic* graphic = entry.Drawn.Get();
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // A hidden screen (group alpha 0) still catches touches while it blocks, but costs no drawing.
        if (entry.Alpha <= 0 || graphic->Tint.a <= 0) continue;
        context.PixelsPerUnit = entry.Owner->ScaleFactor();
        const UiMesh& mesh = graphic->Mesh(context);
        Affine2 toScreen = entry.ToScreen;
        if (graphic->SnapsToPixels() && toScreen.b == 0 && toScreen.c == 0) {
            const Vector2 corner = toScreen.Apply(graphic->GetRectTransform().GetRect().Min());
            toScreen =
                Affine2::Translation({std::round(corner.x) - corner.x, std::round(corner.y) - corner.y}) *
                toScreen;
        }
        _drawList.Add(mesh, graphic->MainTexture(context), toScreen,
                      graphic->Tint * Colour{1, 1, 1, entry.Alpha}, entry.Clip);
    }
}

void UiSystem::Frame() {
    if (_canvases.empty()) return;
    LayOut();
    Collect();
    _delivered = false;
    RouteInput();
    if (_delivered) {
        // Handlers may have shown, hidden or moved things: collect again so the picture is current.
        LayOut();
        Collect();
    }
    if (_canvases.empty() || !_world.Drawing()) return;
    const bool gl = SDL_GL_GetCurrentContext() != nullptr;
    if (gl && !_renderer) _renderer = std::make_unique<UiRenderer>();
    BuildDrawList();
    if (!gl) return;
    // Labels draw their new glyphs into the atlas while their meshes are built: send it before drawing.
    Text().AtlasTexture();
    _renderer->Draw(_drawList, _framebuffer, ScreenArea());
}

int UiSystem::LastDrawCalls() const {
    return _renderer ? _renderer->LastDrawCalls() : 0;
}

}  // namespace Ombrel::Engine
