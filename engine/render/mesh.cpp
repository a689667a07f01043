/*
 * Stores a triangle mesh as plain arrays and checks new data against the vertex count. SetVertices
 * has to come first: it sizes the coordinate and colour arrays, and the other setters accept only
 * data that fits the vertices. The arrays with one entry per vertex therefore stay equally long,
 * and a reader can index them together.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

void Mesh::Clear() {
    _positions.clear();
    _coordinates.clear();
    _colours.clear();
    _indices.clear();
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
    // Entries that still have a vertex keep their old values: growing from 4 vertices to 6 leaves
    // four colours as they were and adds two white ones.
    _coordinates.resize(_positions.size());
    _colours.resize(_positions.size(), Colour::White().Packed());
    // Triangles that now point past the vertices are dropped rather than drawn from garbage.
    if (std::any_of(_indices.begin(), _indices.end(),
                    [&](std::uint32_t i) { return i >= _positions.size(); })) {
        _indices.clear();
    }
}

void Mesh::SetColours(std::span<const Colour> colours) {
    if (colours.size() != _positions.size())
        throw std::invalid_argument("mesh colours must match its vertices");
    std::transform(colours.begin(), colours.end(), _colours.begin(),
                   [](const Colour& c) { return c.Packed(); });
}

void Mesh::SetUVs(std::span<const Vector2> coordinates) {
    if (coordinates.size() != _positions.size()) {
        throw std::invalid_argument("mesh texture coordinates must match its vertices");
    }
    _coordinates.assign(coordinates.begin(), coordinates.end());
}

void Mesh::SetTriangles(std::span<const int> indices) {
    if (indices.size() % 3 != 0) throw std::invalid_argument("mesh triangles need three indices each");
    // All indices are checked before the old list is touched, so a throw leaves the previous
    // triangles in place.
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= _positions.size()) {
            throw std::invalid_argument("mesh triangle index outside its vertices");
        }
    }
    _indices.assign(indices.begin(), indices.end());
}

Bounds Mesh::LocalBounds() const {
    if (_positions.empty()) return {};
    // Starting from a vertex rather than zero keeps the origin out of the box. Depth is ignored:
    // (2, 0) and (6, 2) give centre (4, 1) and half-size (2, 1).
    Vector2 low = _positions[0].XY(), high = low;
    for (const Vector3& p : _positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {(low + high) / 2, (high - low) / 2};
}

}  // namespace Ombrel::Engine
