#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/math/animation_math.h"

namespace Ombrel::Bake {

using Engine::Clamp01;
using Engine::SmoothStep;

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour Mix(Colour from, Colour to, float t);
// The colour moved toward white (t > 0) or black (t < 0) by |t|.
Colour Lighten(Colour c, float t);
Colour WithAlpha(Colour c, float a);
// A colour from hue (0..1 around the wheel), saturation and value.
Colour Hsv(float hue, float saturation, float value, float alpha = 1);

// A 2D point or vector in pixels.
struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
float Length(Vec2 v);
Vec2 Rotate(Vec2 v, float radians);

// Signed distances (negative inside) of the shapes every sprite and clip is drawn from, each centred on the
// origin with y pointing down the image.
float CircleDistance(Vec2 p, float radius);
float RoundedBoxDistance(Vec2 p, Vec2 halfSize, float cornerRadius);
// An equilateral triangle with one point up, `radius` from the centre to each point.
float TriangleDistance(Vec2 p, float radius);
// A rhombus with half-diagonals `halfSize`.
float RhombusDistance(Vec2 p, Vec2 halfSize);
// A regular star with `points` points: outer radius, and inner radius as a share of it.
float StarDistance(Vec2 p, int points, float radius, float innerShare);
// A regular polygon with `sides` sides and `radius` from the centre to each corner, one corner up.
float PolygonDistance(Vec2 p, int sides, float radius);

// Anti-aliased coverage of a shape at signed distance d (pixels), for an edge about one pixel wide.
float Coverage(float d);

// An RGBA picture drawn in floating point, straight alpha; row 0 is the top.
class Canvas {
  public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    int Width() const { return _width; }
    int Height() const { return _height; }
    Colour& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    Colour At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

    // Lays colour over the pixel with the given extra opacity (source-over).
    void Blend(int x, int y, Colour colour, float opacity = 1);
    // Adds colour × amount to the pixel's colour (light), raising its alpha by the same amount.
    void AddLight(int x, int y, Colour colour, float amount);

    // Calls paint(x, y, centre of the pixel) for every pixel: the one loop every drawing goes through.
    template <class Paint>
    void ForEach(Paint&& paint) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) paint(x, y, Vec2{x + 0.5f, y + 0.5f});
    }

    // 8-bit RGBA rows, top first.
    std::vector<std::uint8_t> Bytes() const;

  private:
    int _width, _height;
    std::vector<Colour> _pixels;
};

// Writes 8-bit RGBA rows as a PNG; throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);
void WritePng(const std::filesystem::path& path, const Canvas& canvas);

}  // namespace Ombrel::Bake
