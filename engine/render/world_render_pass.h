// The world's drawing: its render list, its cameras and the render pass that draws the world
// through the main camera each frame, before the UI. One per world (World::Service).
#pragma once

#include "engine/render/batcher.h"
#include "engine/render/world_renderer.h"

#include <cstdint>
#include <vector>

namespace Ombrel::Engine {

class Camera;
class RenderTarget;
class World;

// Draws the world each frame.
class WorldRenderPass {
  public:
    // The order of the world's pass among the world's render passes; the UI draws after it.
    static constexpr int PassOrder = 0;

    // Registers the pass with the world; it leaves with it.
    explicit WorldRenderPass(World& world);
    WorldRenderPass(const WorldRenderPass&) = delete;
    WorldRenderPass& operator=(const WorldRenderPass&) = delete;
    ~WorldRenderPass();

    // Every active renderer of the world, in sorting order.
    RenderList& Renderers() { return _renderers; }

    // Cameras register themselves while enabled.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // The live camera enabled first; nullptr when none.
    Camera* MainCamera() const { return _cameras.empty() ? nullptr : _cameras.front(); }

    // The pass: draws the world through the main camera into the window's framebuffer over the screen
    // (clearing it first when the camera clears). Nothing without a camera or a GL context, so
    // worlds that draw nothing run without one.
    void Render();
    // Draws the world through a camera into a target, clearing it when the camera clears.
    void RenderTo(RenderTarget& target, Camera& camera);
    // Draw calls of the last pass.
    int LastDrawCalls() const { return _lastDrawCalls; }

  private:
    void Draw(GLuint framebuffer, Viewport viewport, Camera& camera);

    World& _world;
    std::uint64_t _pass;
    RenderList _renderers;
    Batcher _batcher;
    std::vector<Camera*> _cameras;
    int _lastDrawCalls = 0;
};

}  // namespace Ombrel::Engine
