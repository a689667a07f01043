// Plain 2D values of the UI: points, colours, axis-aligned rectangles and 2D affine maps.
#pragma once

#include <cmath>
#include <optional>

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

// A linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Channel-wise product: tints, group alphas.
  friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(Color, Color) = default;
};

// An axis-aligned rectangle: its lower-left corner and its size (y grows upward).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // The point at a normalised place: (0, 0) is the lower-left corner, (1, 1) the upper-right.
  constexpr Vector2 At(Vector2 normalised) const { return {x + width * normalised.x, y + height * normalised.y}; }
  // Edges count as inside, so adjacent rectangles both take a point on their shared edge.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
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

// A 2D affine map p' = (a c; b d) p + (tx, ty): translation, z-rotation and scale of a UI element.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  // Scale, then rotate by degrees counter-clockwise, then move: how a rectangle sits in its parent.
  static Affine2 Trs(Vector2 translation, float degrees, Vector2 scale) {
    const float rad = degrees * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Maps a direction: no translation.
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  constexpr Affine2 operator*(const Affine2& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  // None when the map flattens the plane (a scale of zero), so no point can be mapped back.
  std::optional<Affine2> Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    return Affine2{d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
};

}  // namespace Ombrel::Engine
