/*
 * Converts each draw call's vertices to the batcher's format and submits the calls in list order,
 * between one Begin and one End.
 */
#include "engine/ui/ui_renderer.h"

#include "engine/render/batcher.h"
#include "engine/ui/ui_draw_list.h"

namespace Ombrel::Engine {

UiRenderer::UiRenderer() : _batcher(std::make_unique<Batcher>()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, unsigned framebuffer, const Viewport& screen) {
    // Comes before the size check, so a skipped draw does not leave the previous frame's count.
    _batcher->ResetStats();
    if (screen.Width <= 0 || screen.Height <= 0) return;
    _batcher->Begin(
        framebuffer, screen,
        OrthographicProjection(0, static_cast<float>(screen.Width), 0, static_cast<float>(screen.Height)));
    DrawState state;
    state.Material = Batcher::DefaultMaterial().get();
    for (const UiDrawCall& call : list) {
        _vertices.clear();
        for (const UiVertex& v : call.Mesh.Vertices)
            _vertices.push_back({v.Position, v.Uv, v.Colour.Packed()});
        state.Texture = call.MainTexture;
        // The indices count from the call's own first vertex, matching the scratch buffer refilled
        // for each call, so they pass through unchanged.
        _batcher->Draw(state, _vertices, call.Mesh.Indices);
    }
    _batcher->End();
}

int UiRenderer::LastDrawCalls() const {
    return _batcher->DrawCalls();
}

}  // namespace Ombrel::Engine
