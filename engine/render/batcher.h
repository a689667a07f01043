// Collects the geometry of one render pass and draws it with as few GL calls as it can:
// consecutive drawings with the same material, texture and overrides share one draw call, the
// whole pass's vertices go up in one upload, and program, texture and blend state are only set
// when they change. World renderers and the UI canvas both draw through it.
#pragma once

#include "engine/gl/gl_object.h"
#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/material.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Ombrel::Engine {

// One vertex as the shaders take it: position (world or screen), texture coordinate, colour.
struct Vertex {
    Vector2 Position;
    Vector2 TexCoord;
    std::uint32_t Colour = 0xFFFFFFFFu;  // Colour::Packed()
};

// What a drawing is drawn with; drawings with the same state batch together.
struct DrawState {
    const Engine::Material* Material = nullptr;
    const Engine::Texture* Texture = nullptr;  // fed as "_MainTex"; nullptr = white
    const PropertySet* Overrides = nullptr;    // nullptr or empty = none
    // Equal when the same material and texture and equal overrides.
    bool SameAs(const DrawState& other) const;
};

// A column-major 4 × 4 matrix, as GL takes it.
using Matrix4 = std::array<float, 16>;
// The matrix that maps the box [left, right] × [bottom, top] onto the whole viewport.
Matrix4 OrthographicProjection(float left, float right, float bottom, float top);

// Where a pass draws in its framebuffer, in pixels from the lower-left corner.

// Gathers a pass's quads and meshes into as few GL draws as their textures and materials allow.
class Batcher {
  public:
    Batcher() = default;
    Batcher(const Batcher&) = delete;
    Batcher& operator=(const Batcher&) = delete;

    // Starts a pass into the framebuffer (0 = the window's) over a viewport.
    void Begin(GLuint framebuffer, Viewport viewport, const Matrix4& viewProjection);
    // The same over the whole of a width × height framebuffer.
    void Begin(GLuint framebuffer, int width, int height, const Matrix4& viewProjection) {
        Begin(framebuffer, Viewport{0, 0, width, height}, viewProjection);
    }
    // Appends triangles; indices count from the first of these vertices.
    void Draw(const DrawState& state, std::span<const Vertex> vertices,
              std::span<const std::uint32_t> indices);
    // Appends count quads and returns their 4 × count vertices to fill, each quad's corners in the
    // order lower-left, lower-right, upper-right, upper-left, every field set by the caller. Valid until the
    // next call.
    Vertex* AddQuads(const DrawState& state, std::size_t count);
    // Draws what was collected and ends the pass.
    void End();

    // Draw calls issued by the passes since the last ResetStats.
    int DrawCalls() const { return _drawCalls; }
    void ResetStats() { _drawCalls = 0; }

    // The material of the default sprite shader, made once per GL context.
    static const std::shared_ptr<Material>& DefaultMaterial();

  private:
    struct Command {
        DrawState State;
        std::uint32_t FirstIndex;
        std::uint32_t IndexCount;
    };
    Command& CommandFor(const DrawState& state);
    void Apply(const DrawState& state);
    void BindTexture(int unit, GLuint texture);

    std::uint64_t _generation = 0;
    GlVertexArray _vertexArray;
    GlBuffer _vertexBuffer;
    GlBuffer _indexBuffer;
    // The pass's geometry is the first _vertexCount and _indexCount entries; the arrays only grow, so
    // a warm pass neither allocates nor clears them.
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::size_t _vertexCount = 0;
    std::size_t _indexCount = 0;
    std::vector<Command> _commands;
    Matrix4 _viewProjection{};
    bool _inPass = false;
    // GL state as last set, so unchanged state is not set again.
    GLuint _program = 0;
    std::vector<GLuint> _programsWithMatrix;
    std::array<GLuint, 8> _textures{};
    int _drawCalls = 0;
};

}  // namespace Ombrel::Engine
