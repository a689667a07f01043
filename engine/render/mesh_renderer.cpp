/*
 * Turns the mesh held by the object's MeshFilter into world-space vertices for the batcher.
 * HasContent is the gate: WorldBounds and Emit use the mesh without a null check, so they may run
 * only while it returns true. State picks the material, texture and overrides, and Emit passes the
 * state it is given on with the geometry.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/sprite_renderer.h"

namespace Ombrel::Engine {

const Mesh* MeshRenderer::Drawn() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->Mesh().get() : nullptr;
}

bool MeshRenderer::HasContent() const {
    const Mesh* mesh = Drawn();
    return mesh != nullptr && !mesh->Triangles().empty();
}

Rect MeshRenderer::WorldBounds(const Affine2& world) const {
    return TransformedBounds(world, Drawn()->LocalBounds().ToRect());
}

DrawState MeshRenderer::State() const {
    const MaterialPropertyBlock& block = PropertyBlock();
    const Material& material = *SharedMaterial();
    // A texture entry in the block wins even if it holds a null pointer; the material is asked
    // only when the block has no entry. SharedMaterial() must not be null here.
    const std::shared_ptr<Texture>* texture = block.GetTexture(ShaderIds::MainTex());
    if (texture == nullptr) texture = material.Properties().GetTexture(ShaderIds::MainTex());
    return {&material, texture != nullptr ? texture->get() : nullptr, block.Empty() ? nullptr : &block};
}

void MeshRenderer::Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const {
    const Mesh& mesh = *Drawn();
    const auto positions = mesh.Vertices();
    const auto coordinates = mesh.UVs();
    const auto colours = mesh.PackedColours();
    // The buffer is a mutable member so that its memory is reused from one call to the next.
    _scratch.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        _scratch[i] = {world.Apply(positions[i].XY()), coordinates[i], colours[i]};
    }
    batcher.Draw(state, _scratch, mesh.Triangles());
}

}  // namespace Ombrel::Engine
