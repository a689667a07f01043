#include "engine/ui/ui_renderer.h"

#include "engine/render/batcher.h"
#include "engine/ui/ui_draw_list.h"

namespace Ombrel::Engine {

UiRenderer::UiRenderer() : batcher_(std::make_unique<Batcher>()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, unsigned framebuffer, Vector2 screenSize) {
  const int width = static_cast<int>(screenSize.x);
  const int height = static_cast<int>(screenSize.y);
  batcher_->ResetStats();
  if (width <= 0 || height <= 0) return;
  batcher_->Begin(framebuffer, width, height,
                  OrthographicProjection(0, static_cast<float>(width), 0, static_cast<float>(height)));
  DrawState state;
  state.Material = Batcher::DefaultMaterial().get();
  for (const UiDrawCall& call : list) {
    vertices_.clear();
    for (const UiVertex& v : call.Mesh.Vertices) vertices_.push_back({v.Position, v.Uv, v.Colour.Packed()});
    state.Texture = call.MainTexture;
    batcher_->Draw(state, vertices_, call.Mesh.Indices);
  }
  batcher_->End();
}

int UiRenderer::LastDrawCalls() const { return batcher_->DrawCalls(); }

}  // namespace Ombrel::Engine
