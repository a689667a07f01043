// Draws the run-time mesh of its object's MeshFilter with a material, in the same sorting order as
// sprites.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/world_renderer.h"

#include <memory>

namespace Ombrel::Engine {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    // The mesh drawn.
    const std::shared_ptr<Engine::Mesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }

  private:
    std::shared_ptr<Engine::Mesh> _mesh;
};

// Draws a mesh in the world at its object's transform.
class MeshRenderer : public WorldRenderer {
  public:
    // The renderer's part in the world's drawing.
    bool HasContent() const override;
    Rect WorldBounds(const Affine2& world) const override;
    // Samples the override block's "_MainTex", else the material's.
    DrawState State() const override;
    void Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const override;

  private:
    const Mesh* Drawn() const;
    mutable std::vector<Vertex> _scratch;
};

}  // namespace Ombrel::Engine
