#include "engine/render/mesh.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

void Mesh::Clear() {
  positions_.clear();
  coordinates_.clear();
  colours_.clear();
  indices_.clear();
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
  coordinates_.resize(positions_.size());
  colours_.resize(positions_.size(), Color::White().Packed());
  // Triangles that now point past the vertices are dropped rather than drawn from garbage.
  if (std::any_of(indices_.begin(), indices_.end(), [&](std::uint32_t i) { return i >= positions_.size(); })) {
    indices_.clear();
  }
}

void Mesh::SetColors(std::span<const Color> colours) {
  if (colours.size() != positions_.size()) throw std::invalid_argument("mesh colours must match its vertices");
  std::transform(colours.begin(), colours.end(), colours_.begin(), [](const Color& c) { return c.Packed(); });
}

void Mesh::SetUVs(std::span<const Vector2> coordinates) {
  if (coordinates.size() != positions_.size()) {
    throw std::invalid_argument("mesh texture coordinates must match its vertices");
  }
  coordinates_.assign(coordinates.begin(), coordinates.end());
}

void Mesh::SetTriangles(std::span<const int> indices) {
  if (indices.size() % 3 != 0) throw std::invalid_argument("mesh triangles need three indices each");
  for (int index : indices) {
    if (index < 0 || static_cast<std::size_t>(index) >= positions_.size()) {
      throw std::invalid_argument("mesh triangle index outside its vertices");
    }
  }
  indices_.assign(indices.begin(), indices.end());
}

Bounds Mesh::LocalBounds() const {
  if (positions_.empty()) return {};
  Vector2 low = positions_[0].XY(), high = low;
  for (const Vector3& p : positions_) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return {(low + high) / 2, (high - low) / 2};
}

}  // namespace Ombrel::Engine
