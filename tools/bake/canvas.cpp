/*
 * Paints pictures in floating point and saves them as PNG. The shape functions return a signed
 * distance from a point to an outline centred on the origin, negative inside, and Coverage turns
 * that distance into an opacity for Canvas to blend. Distances combine before that step: the
 * minimum of two joins the shapes, the maximum intersects them. Pixels hold straight, not
 * premultiplied, colour until Bytes rounds them to 8-bit RGBA for WritePng.
 */
#include "tools/bake/canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Ombrel::Bake {

// `t` is not clamped, so values outside 0..1 extrapolate beyond the two colours. Alpha is mixed
// like the other channels.
Colour Mix(Colour from, Colour to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// The sign of `t` picks white or black and its size says how far to go: a channel of 0.4 becomes
// 0.7 at 0.5 and 0.2 at -0.5. The target borrows the colour's own alpha, so opacity stays put.
Colour Lighten(Colour c, float t) {
    const Colour target = t >= 0 ? Colour{1, 1, 1, c.a} : Colour{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(t));
}

Colour WithAlpha(Colour c, float a) {
    return {c.r, c.g, c.b, a};
}

Colour Hsv(float hue, float saturation, float value, float alpha) {
    // Hue is counted in turns and wraps, negative values included: 1.25 becomes 0.25, hence h =
    // 1.5, sector 1 and f = 0.5, which at full saturation and value gives (0.5, 1, 0).
    const float h = (hue - std::floor(hue)) * 6;
    // A tiny negative hue can round up to a whole turn, making h exactly 6; the remainder brings
    // it back to sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Positive angles turn +x towards +y, which is clockwise in a picture whose y runs downwards.
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float CircleDistance(Vec2 p, float radius) {
    return Length(p) - radius;
}

float RoundedBoxDistance(Vec2 p, Vec2 halfSize, float cornerRadius) {
    // The box is shrunk by the corner radius and grown back by the final subtraction, so
    // `halfSize` includes the rounding. With half size (3, 26) and radius 2, the point (5, 0)
    // gives q = (4, -24) and a distance of 2. The radius must not exceed the smaller half size.
    const Vec2 q{std::fabs(p.x) - halfSize.x + cornerRadius, std::fabs(p.y) - halfSize.y + cornerRadius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

// `radius` reaches to the corners, one of which points straight up; for six sides and radius 30
// the edges lie about 26 from the centre.
float PolygonDistance(Vec2 p, int sides, float radius) {
    // Fold the point into one wedge around the +y-up axis and measure against that wedge's edge.
    const float wedge = 2 * Engine::Pi / sides;
    // The four extra turns added below keep fmod's argument positive, because atan2 can return a
    // negative angle and fmod keeps the sign of its first argument.
    const float angle = std::atan2(p.x, -p.y);  // 0 = straight up
    // Measured from the middle of the edge that follows the upper corner.
    const float local = std::fmod(angle + 2 * Engine::Pi * 4, wedge) - wedge / 2;
    const float r = Length(p);
    const Vec2 q{r * std::sin(local), r * std::cos(local)};
    const float apothem = radius * std::cos(wedge / 2);
    // Distance to the edge line at the wedge's centre, clamped to its ends.
    const float halfEdge = radius * std::sin(wedge / 2);
    // In this frame the corners sit at ±wedge/2, so the edge runs across at y = apothem.
    const Vec2 e{std::clamp(q.x, -halfEdge, halfEdge), apothem};
    const float d = Length(q - e);
    return q.y > apothem ? d : -std::min(apothem - q.y, d);
}

float TriangleDistance(Vec2 p, float radius) {
    return PolygonDistance(p, 3, radius);
}

float RhombusDistance(Vec2 p, Vec2 halfSize) {
    // The shape is symmetric in both axes, so folding into one quadrant leaves a single edge to
    // measure. At least one half size must be non-zero, or the projection divides by zero.
    const Vec2 q{std::fabs(p.x), std::fabs(p.y)};
    // Closest point on the segment from (halfSize.x, 0) to (0, halfSize.y).
    const Vec2 a{halfSize.x, 0}, b{0, halfSize.y};
    const Vec2 ab = b - a, aq = q - a;
    const float t = std::clamp((aq.x * ab.x + aq.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const float d = Length(q - (a + ab * t));
    // Compares q with the edge line x / halfSize.x + y / halfSize.y = 1, multiplied out: for half
    // size (6, 14), the point (3, 4) gives 66 against 84 and is inside.
    const bool inside = q.x * halfSize.y + q.y * halfSize.x < halfSize.x * halfSize.y;
    return inside ? -d : d;
}

// `innerShare` places the notches between spikes as a fraction of `radius`; one spike points
// straight up.
float StarDistance(Vec2 p, int points, float radius, float innerShare) {
    const float wedge = 2 * Engine::Pi / points;
    const float angle = std::atan2(p.x, -p.y);
    float local = std::fmod(angle + 2 * Engine::Pi * 4, wedge);
    // Mirrors each spike onto one half: with five points the wedge is 72 degrees, so 50 becomes
    // -22 and then 22.
    local = std::fabs(local > wedge / 2 ? local - wedge : local);
    const float r = Length(p);
    const Vec2 q{r * std::sin(local), r * std::cos(local)};
    // One half-spike: from the outer point (0, radius) to the inner corner at angle wedge/2.
    const Vec2 tip{0, radius};
    const Vec2 inner{radius * innerShare * std::sin(wedge / 2), radius * innerShare * std::cos(wedge / 2)};
    const Vec2 edge = inner - tip, toQ = q - tip;
    const float t =
        std::clamp((toQ.x * edge.x + toQ.y * edge.y) / (edge.x * edge.x + edge.y * edge.y), 0.0f, 1.0f);
    const float d = Length(q - (tip + edge * t));
    // The side of the edge line tells inside from outside (cross product sign).
    const float side = edge.x * toQ.y - edge.y * toQ.x;
    return side < 0 ? -d : d;
}

// A ramp one pixel wide, centred on the outline: full at -0.5, half at 0, none at 0.5. This is the
// antialiasing, and it holds only for distances measured in pixels.
float Coverage(float d) {
    return Clamp01(0.5f - d);
}

Canvas::Canvas(int width, int height, Colour fill)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, fill) {}

// Source-over compositing. Dividing by the resulting alpha keeps the stored colour straight, so
// white at 0.5 over a clear pixel stays white at alpha 0.5 rather than turning grey.
void Canvas::Blend(int x, int y, Colour colour, float opacity) {
    const float a = Clamp01(colour.a * opacity);
    if (a <= 0) return;
    Colour& dst = At(x, y);
    const float outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    auto channel = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b), outA};
}

// Brightens instead of covering: light is summed and capped at 1, and alpha rises by `amount` so
// the glow also shows on clear pixels. The colour's own alpha is ignored.
void Canvas::AddLight(int x, int y, Colour colour, float amount) {
    if (amount <= 0) return;
    Colour& dst = At(x, y);
    dst.r = Clamp01(dst.r + colour.r * amount);
    dst.g = Clamp01(dst.g + colour.g * amount);
    dst.b = Clamp01(dst.b + colour.b * amount);
    dst.a = Clamp01(dst.a + amount);
}

std::vector<std::uint8_t> Canvas::Bytes() const {
    std::vector<std::uint8_t> bytes(_pixels.size() * 4);
    // Rounds to nearest rather than truncating, so 0.5 becomes 128.
    auto toByte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Colour c = _pixels[i];
        // Fully clear pixels carry no colour, so identical pictures give identical bytes.
        const bool clear = toByte(c.a) == 0;
        bytes[i * 4 + 0] = clear ? 0 : toByte(c.r);
        bytes[i * 4 + 1] = clear ? 0 : toByte(c.g);
        bytes[i * 4 + 2] = clear ? 0 : toByte(c.b);
        bytes[i * 4 + 3] = toByte(c.a);
    }
    return bytes;
}

void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba) {
    // The encoder receives a bare pointer and trusts the dimensions, so a short buffer would be
    // read past its end.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::runtime_error("picture size does not match its pixels: " + path.string());
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const std::filesystem::path& path, const Canvas& canvas) {
    const auto bytes = canvas.Bytes();
    WritePng(path, canvas.Width(), canvas.Height(), bytes);
}

}  // namespace Ombrel::Bake
