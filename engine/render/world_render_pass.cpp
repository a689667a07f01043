#include "engine/render/world_render_pass.h"

#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/runtime/world.h"

#include <algorithm>

namespace Ombrel::Engine {

WorldRenderPass::WorldRenderPass(World& world)
    : world_(world), pass_(world.AddRenderPass(PassOrder, [this] { Render(); })) {}

WorldRenderPass::~WorldRenderPass() { world_.RemoveRenderPass(pass_); }

void WorldRenderPass::AddCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void WorldRenderPass::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }

void WorldRenderPass::Render() {
  Camera* camera = MainCamera();
  if (!world_.Drawing() || camera == nullptr || !Gl::Loaded() || world_.ScreenWidth() < 1 || world_.ScreenHeight() < 1) return;
  Draw(0, world_.ScreenWidth(), world_.ScreenHeight(), *camera);
}

void WorldRenderPass::RenderTo(RenderTarget& target, Camera& camera) {
  if (!target.IsCreated()) return;
  Draw(target.Framebuffer(), target.Width(), target.Height(), camera);
}

void WorldRenderPass::Draw(GLuint framebuffer, int width, int height, Camera& camera) {
  batcher_.ResetStats();
  batcher_.Begin(framebuffer, width, height, camera.ViewProjection());
  if (camera.ClearsColor) {
    const Color c = camera.BackgroundColor;
    Gl::ClearColor(c.r, c.g, c.b, c.a);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  try {
    renderers_.Draw(batcher_, camera);
  } catch (...) {
    // Close the pass so the next frame can draw again; the world logs the failure.
    batcher_.End();
    throw;
  }
  batcher_.End();
  lastDrawCalls_ = batcher_.DrawCalls();
}

}  // namespace Ombrel::Engine
