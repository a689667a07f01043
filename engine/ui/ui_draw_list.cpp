/*
 * Collects graphics into draw calls, merging those that share a texture where the drawing order
 * allows it. Add maps a mesh to the screen and works out its visible bounds, CallFor picks or
 * opens the call for them, and the triangles are then copied or cut into that call's mesh. Call
 * slots outlive Clear, which only resets the used count, so CallFor has to reset a slot before it
 * is filled again.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

namespace Ombrel::Engine {

namespace {

// How many calls back a graphic may look for one of its texture.
constexpr size_t LookBack = 24;

// Interpolates colour and texture coordinate along with the position, so a cut edge looks the same
// as it did uncut.
UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    return {Vector2::Lerp(a.Position, b.Position, t),
            {a.Colour.r + (b.Colour.r - a.Colour.r) * t, a.Colour.g + (b.Colour.g - a.Colour.g) * t,
             a.Colour.b + (b.Colour.b - a.Colour.b) * t, a.Colour.a + (b.Colour.a - a.Colour.a) * t},
            Vector2::Lerp(a.Uv, b.Uv, t)};
}

// Cuts a convex polygon to one side of an axis-aligned line: keeps points where sign * (p[axis] - at) >= 0.
void ClipAgainst(std::vector<UiVertex>& polygon, std::vector<UiVertex>& scratch, int axis, float at,
                 float sign) {
    // Walks the edges in order, keeping each inside corner and adding a point where an edge
    // crosses the line, so the result stays convex and keeps its winding.
    scratch.clear();
    auto inside = [&](const UiVertex& v) {
        return sign * ((axis == 0 ? v.Position.x : v.Position.y) - at) >= 0;
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) scratch.push_back(a);
        if (aIn != bIn) {
            const float pa = axis == 0 ? a.Position.x : a.Position.y;
            const float pb = axis == 0 ? b.Position.x : b.Position.y;
            // The ends lie on different sides, so pb - pa is not zero. An edge from -10 to 30 cut
            // at 0 gives t = 10 / 40 = 0.25.
            scratch.push_back(Mix(a, b, (at - pa) / (pb - pa)));
        }
    }
    polygon.swap(scratch);
}

// The smallest rectangle around both.
Rect Around(const Rect& a, const Rect& b) {
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                        {std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y)});
}

}  // namespace

UiDrawCall& UiDrawList::CallFor(const Texture* texture, const Rect& bounds) {
    // Goes from the newest call backwards; k is already decremented in the second test, so with 30
    // calls in use it visits 29 down to 6.
    for (size_t k = _used; k-- > 0 && _used - k <= LookBack;) {
        UiDrawCall& call = _calls[k];
        if (call.MainTexture == texture) {
            call.Boxes.push_back(bounds);
            call.Bounds = Around(call.Bounds, bounds);
            return call;
        }
        // Drawn before this call, the graphic would lie under what it draws.
        if (call.Bounds.Overlaps(bounds) &&
            std::any_of(call.Boxes.begin(), call.Boxes.end(),
                        [&](const Rect& box) { return box.Overlaps(bounds); }))
            break;
    }
    // Slots beyond the used count are left from earlier frames and are taken before the vector
    // grows. Growth can move the calls, so the returned reference holds only until the next
    // CallFor.
    if (_used == _calls.size()) _calls.emplace_back();
    UiDrawCall& call = _calls[_used++];
    call.MainTexture = texture;
    call.Mesh.Clear();
    call.Boxes.assign(1, bounds);
    call.Bounds = bounds;
    return call;
}

void UiDrawList::Add(const UiMesh& mesh, const Texture* texture, const Affine2& toScreen, Engine::Colour tint,
                     const std::optional<Rect>& clip) {
    if (mesh.Indices.empty()) return;
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    // Swapped before CallFor, so a plain block can join a call of the white texture. Its own
    // coordinates must then give way to the white point.
    const bool whitened = texture == nullptr && _white != nullptr;
    if (whitened) texture = _white;
    auto mapped = [&](std::uint32_t index) {
        const UiVertex& v = mesh.Vertices[index];
        return UiVertex{toScreen.Apply(v.Position), v.Colour * tint, whitened ? _whiteUv : v.Uv};
    };
    // Reading the front vertex relies on a mesh with indices also having vertices.
    Vector2 low = toScreen.Apply(mesh.Vertices.front().Position), high = low;
    for (const UiVertex& v : mesh.Vertices) {
        const Vector2 p = toScreen.Apply(v.Position);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Bounds shrink to the visible part, so hidden areas do not count as overlaps that stop later
    // graphics from joining earlier calls.
    if (clip) {
        low = {std::max(low.x, clip->x), std::max(low.y, clip->y)};
        high = {std::min(high.x, clip->x + clip->width), std::min(high.y, clip->y + clip->height)};
        if (low.x >= high.x || low.y >= high.y) return;  // wholly outside the view
    }
    UiMesh& out = CallFor(texture, Rect::MinMax(low, high)).Mesh;
    if (!clip) {
        // The mesh's indices start at 0, so they shift by what the call already holds: with 8
        // vertices there, index 2 becomes 10.
        const auto base = static_cast<std::uint32_t>(out.Vertices.size());
        for (std::uint32_t i = 0; i < mesh.Vertices.size(); ++i) out.Vertices.push_back(mapped(i));
        for (std::uint32_t index : mesh.Indices) out.Indices.push_back(base + index);
        return;
    }
    static thread_local std::vector<UiVertex> polygon, scratch;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        // Triangles get vertices of their own here, since a cut can change each one differently.
        polygon.assign({mapped(mesh.Indices[i]), mapped(mesh.Indices[i + 1]), mapped(mesh.Indices[i + 2])});
        bool allInside = true;
        for (const UiVertex& v : polygon) allInside = allInside && clip->Contains(v.Position);
        if (!allInside) {
            // Each of the four cuts adds at most one corner to a convex polygon, so a triangle
            // ends with seven at most.
            ClipAgainst(polygon, scratch, 0, clip->x, 1);
            ClipAgainst(polygon, scratch, 0, clip->x + clip->width, -1);
            ClipAgainst(polygon, scratch, 1, clip->y, 1);
            ClipAgainst(polygon, scratch, 1, clip->y + clip->height, -1);
            if (polygon.size() < 3) continue;
        }
        const auto base = static_cast<std::uint32_t>(out.Vertices.size());
        out.Vertices.insert(out.Vertices.end(), polygon.begin(), polygon.end());
        // A fan around the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4), each
        // offset by base.
        for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) out.Triangle(base, base + k, base + k + 1);
    }
}

}  // namespace Ombrel::Engine
