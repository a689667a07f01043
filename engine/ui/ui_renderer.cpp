#include "engine/ui/ui_renderer.h"

#include "engine/render/batcher.h"
#include "engine/ui/ui_draw_list.h"

namespace Ombrel::Engine {

UiRenderer::UiRenderer() : _batcher(std::make_unique<Batcher>()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, unsigned framebuffer, Vector2 screenSize) {
    const int width = static_cast<int>(screenSize.x);
    const int height = static_cast<int>(screenSize.y);
    _batcher->ResetStats();
    if (width <= 0 || height <= 0) return;
    _batcher->Begin(framebuffer, width, height,
                    OrthographicProjection(0, static_cast<float>(width), 0, static_cast<float>(height)));
    DrawState state;
    state.Material = Batcher::DefaultMaterial().get();
    for (const UiDrawCall& call : list) {
        _vertices.clear();
        for (const UiVertex& v : call.Mesh.Vertices)
            _vertices.push_back({v.Position, v.Uv, v.Colour.Packed()});
        state.Texture = call.MainTexture;
        _batcher->Draw(state, _vertices, call.Mesh.Indices);
    }
    _batcher->End();
}

int UiRenderer::LastDrawCalls() const {
    return _batcher->DrawCalls();
}

}  // namespace Ombrel::Engine
