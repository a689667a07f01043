// Plain 2D and 3D values shared by every engine module: points, rectangles and 2D affine maps.
// Worlds are 2D with a depth that only cameras read; y grows upward.
#pragma once

#include <cmath>
#include <optional>

#include "engine/math/animation_math.h"

namespace Ombrel::Engine {

// A 2D point or offset.
struct Vector2 {
    float x = 0;
    float y = 0;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator*(float k, Vector2 a) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
    // Component-wise product, as anchors and pivots scale sizes.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    friend constexpr bool operator==(Vector2, Vector2) = default;
};

// A 3D point: a 2D position and a depth.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // A point from its parts, or a 2D point at a depth.
    constexpr Vector3(float px, float py, float pz = 0) : x(px), y(py), z(pz) {}
    constexpr explicit Vector3(Vector2 v, float depth = 0) : x(v.x), y(v.y), z(depth) {}
    // The point without its depth.
    constexpr Vector2 XY() const { return {x, y}; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr bool operator==(Vector3, Vector3) = default;
};

// The blend of two points; k is not clamped.
constexpr Vector3 Lerp(Vector3 from, Vector3 to, float k) {
    return from + (to - from) * k;
}

// A rectangle of whole pixels, (X, Y) its lower-left corner: a viewport, the game's screen in the window.
struct Viewport {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// An axis-aligned rectangle: its lower-left corner and its size (y grows upward).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // A rectangle from two corners.
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // Its corners, size and centre.
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Centre() const { return {x + width / 2, y + height / 2}; }
    // The point at a normalised place: (0, 0) is the lower-left corner, (1, 1) the upper-right.
    constexpr Vector2 At(Vector2 normalised) const {
        return {x + width * normalised.x, y + height * normalised.y};
    }
    // Edges count as inside, so adjacent rectangles both take a point on their shared edge.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Whether the insides meet (touching edges do not count): what decides if draw order matters.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        float x0 = x > o.x ? x : o.x;
        float y0 = y > o.y ? y : o.y;
        float x1 = x + width < o.x + o.width ? x + width : o.x + o.width;
        float y1 = y + height < o.y + o.height ? y + height : o.y + o.height;
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map p' = (a c; b d) p + (tx, ty): translation, z-rotation and scale.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The map that changes nothing, and a pure move.
    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scale, then rotate by degrees counter-clockwise, then move: how a child sits in its parent.
    static Affine2 Trs(Vector2 translation, float degrees, Vector2 scale) {
        const float rad = degrees * Pi / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a direction: no translation.
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    // None when the map flattens the plane (a scale of zero), so no point can be mapped back.
    std::optional<Affine2> Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        const float inv = 1.0f / det;
        return Affine2{
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    friend constexpr bool operator==(const Affine2&, const Affine2&) = default;
};

// The upright box around a local box once it is mapped (turned, scaled, moved).
inline Rect TransformedBounds(const Affine2& map, const Rect& local) {
    const Vector2 corners[4] = {map.Apply(local.Min()), map.Apply({local.x + local.width, local.y}),
                                map.Apply(local.Max()), map.Apply({local.x, local.y + local.height})};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return Rect::MinMax(low, high);
}

}  // namespace Ombrel::Engine
