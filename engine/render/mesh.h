// Triangle meshes built at run time: positions, colours, texture coordinates and indices.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Ombrel::Engine {

// Triangles made at run time, with positions, texture coordinates and colours.
class Mesh {
  public:
    // The mesh's name, for messages.
    std::string Name;

    // Empties every array.
    void Clear();
    // Replacing the positions resets colours to white and coordinates to (0, 0) where they no
    // longer match the vertex count.
    void SetVertices(std::span<const Vector3> positions);
    // Throw std::invalid_argument when the count differs from the vertices'.
    void SetColours(std::span<const Colour> colours);
    void SetUVs(std::span<const Vector2> coordinates);
    // Three indices per triangle; throws std::invalid_argument for a count not divisible by 3
    // or an index outside the vertices.
    void SetTriangles(std::span<const int> indices);

    // What was set: positions, texture coordinates, triangles and packed colours.
    std::span<const Vector3> Vertices() const { return _positions; }
    std::span<const Vector2> UVs() const { return _coordinates; }
    std::span<const std::uint32_t> Triangles() const { return _indices; }
    std::span<const std::uint32_t> PackedColours() const { return _colours; }
    // The local box around the vertices (zero when empty).
    Bounds LocalBounds() const;

  private:
    std::vector<Vector3> _positions;
    std::vector<Vector2> _coordinates;
    std::vector<std::uint32_t> _colours;
    std::vector<std::uint32_t> _indices;
};

}  // namespace Ombrel::Engine
