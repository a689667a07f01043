/*
 * Draws the world's renderers through a camera, either into the window when the world runs its
 * pass or into a render target on request. Both ways share Draw and one batcher, so the call count
 * is that of whichever finished last.
 */
#include "engine/render/world_render_pass.h"

#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/runtime/world.h"

#include <algorithm>

namespace Ombrel::Engine {

// The callback holds `this`, so the object must stay where it is and the destructor must
// unregister it.
WorldRenderPass::WorldRenderPass(World& world)
    : _world(world), _pass(world.AddRenderPass(PassOrder, [this] { Render(); })) {}

WorldRenderPass::~WorldRenderPass() {
    _world.RemoveRenderPass(_pass);
}

void WorldRenderPass::AddCamera(Camera* camera) {
    // Order matters, as the front camera is the main one: adding a camera again keeps its place.
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}

void WorldRenderPass::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

void WorldRenderPass::Render() {
    Camera* camera = MainCamera();
    if (!_world.Drawing() || camera == nullptr || !Gl::Loaded() || _world.ScreenWidth() < 1 ||
        _world.ScreenHeight() < 1)
        return;
    Draw(0, _world.Screen(), *camera);
}

void WorldRenderPass::RenderTo(RenderTarget& target, Camera& camera) {
    if (!target.Create()) return;
    Draw(target.Framebuffer(), {0, 0, target.Width(), target.Height()}, camera);
}

void WorldRenderPass::Draw(GLuint framebuffer, Viewport viewport, Camera& camera) {
    _batcher.ResetStats();
    _batcher.Begin(framebuffer, viewport, camera.ViewProjection());
    if (camera.ClearsColour) {
        // Only the camera's own area: the rest of the window (a portrait column's bars) keeps its clear.
        const Colour c = camera.BackgroundColour;
        // glClear ignores the viewport but obeys the scissor, which is switched off again so that
        // it does not clip the drawing.
        Gl::Enable(GL_SCISSOR_TEST);
        Gl::Scissor(viewport.X, viewport.Y, viewport.Width, viewport.Height);
        Gl::ClearColor(c.r, c.g, c.b, c.a);
        Gl::Clear(GL_COLOR_BUFFER_BIT);
        Gl::Disable(GL_SCISSOR_TEST);
    }
    try {
        _renderers.Draw(_batcher, camera);
    } catch (...) {
        // Close the pass so the next frame can draw again; the world logs the failure.
        _batcher.End();
        throw;
    }
    _batcher.End();
    // Not reached when drawing throws, so the count then stays that of the earlier pass.
    _lastDrawCalls = _batcher.DrawCalls();
}

}  // namespace Ombrel::Engine
