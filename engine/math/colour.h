// A colour with float channels, as renderers, materials and the UI tint things.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/animation_math.h"

namespace Ombrel::Engine {

// An RGBA colour, each channel 0..1 (not premultiplied).
struct Colour {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // The colours everything starts from.
    static constexpr Colour White() { return {1, 1, 1, 1}; }
    static constexpr Colour Black() { return {0, 0, 0, 1}; }
    static constexpr Colour Clear() { return {0, 0, 0, 0}; }
    // Channel-wise product: tints, group alphas.
    friend constexpr Colour operator*(Colour p, Colour q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(Colour, Colour) = default;

    // The colour in 8-bit channels, clamped and rounded, packed R, G, B, A in memory order.
    std::uint32_t Packed() const {
        auto byte = [](float v) {
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
    }
};

// The blend of two colours channel by channel.
constexpr Colour Lerp(Colour from, Colour to, float k) {
    return {Lerp(from.r, to.r, k), Lerp(from.g, to.g, k), Lerp(from.b, to.b, k), Lerp(from.a, to.a, k)};
}

}  // namespace Ombrel::Engine
