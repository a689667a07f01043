// The triangles a UI graphic hands the canvas: vertices in the graphic's own space, indexed triangles.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/geometry.h"

#include <cstdint>
#include <vector>

namespace Ombrel::Engine {

// A UI vertex: position, colour and texture coordinate.
struct UiVertex {
    Vector2 Position;  // in the graphic's rectangle's space
    Engine::Colour Colour;
    Vector2 Uv;  // texture coordinate, (0, 0) at the texture's lower-left
};

// The triangles a graphic builds for the UI to draw.
struct UiMesh {
    std::vector<UiVertex> Vertices;
    std::vector<std::uint32_t> Indices;  // three per triangle

    // Empties the mesh for a rebuild.
    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    // Appends a vertex and returns its index.
    std::uint32_t Add(Vector2 position, Engine::Colour colour, Vector2 uv) {
        Vertices.push_back({position, colour, uv});
        return static_cast<std::uint32_t>(Vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Indices.insert(Indices.end(), {a, b, c});
    }
    // An axis-aligned quad with the texture rectangle `uv` stretched over it.
    void Quad(const Rect& position, const Rect& uv, Engine::Colour colour) {
        const auto base = static_cast<std::uint32_t>(Vertices.size());
        Add(position.Min(), colour, uv.Min());
        Add({position.x + position.width, position.y}, colour, {uv.x + uv.width, uv.y});
        Add(position.Max(), colour, uv.Max());
        Add({position.x, position.y + position.height}, colour, {uv.x, uv.y + uv.height});
        Triangle(base, base + 1, base + 2);
        Triangle(base, base + 2, base + 3);
    }
};

}  // namespace Ombrel::Engine
