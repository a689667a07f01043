// Draws a run-time mesh in the world with a material, in the same sorting order as sprites.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/world_renderer.h"

#include <memory>

namespace Ombrel::Engine {

class MeshRenderer : public WorldRenderer {
 public:
  using WorldRenderer::WorldRenderer;

  const std::shared_ptr<Engine::Mesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { mesh_ = std::move(mesh); }

  bool Visible() const override { return Enabled() && mesh_ != nullptr && !mesh_->Triangles().empty(); }
  Rect WorldBounds() const override;
  // Samples the override block's "_MainTex", else the material's.
  DrawState State() const override;
  void Emit(Batcher& batcher) const override;

 private:
  std::shared_ptr<Engine::Mesh> mesh_;
  mutable std::vector<Vertex> scratch_;
};

}  // namespace Ombrel::Engine
