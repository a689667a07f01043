// Triangle meshes built at run time: positions, colours, texture coordinates and indices.
#pragma once

#include "engine/math/color.h"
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
  void SetColors(std::span<const Color> colours);
  void SetUVs(std::span<const Vector2> coordinates);
  // Three indices per triangle; throws std::invalid_argument for a count not divisible by 3
  // or an index outside the vertices.
  void SetTriangles(std::span<const int> indices);

  // What was set: positions, texture coordinates, triangles and packed colours.
  std::span<const Vector3> Vertices() const { return positions_; }
  std::span<const Vector2> UVs() const { return coordinates_; }
  std::span<const std::uint32_t> Triangles() const { return indices_; }
  std::span<const std::uint32_t> PackedColors() const { return colours_; }
  // The local box around the vertices (zero when empty).
  Bounds LocalBounds() const;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector2> coordinates_;
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace Ombrel::Engine
