#include "engine/ui/ui_renderer.h"
namespace Ombrel::Engine {
struct Vertex {};
class Batcher {};
class Texture {};
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;
const Texture* UiRenderer::AtlasTexture(GlyphAtlas*) { return nullptr; }
void UiRenderer::Draw(const UiDrawList&, unsigned, Vector2) {}
}
