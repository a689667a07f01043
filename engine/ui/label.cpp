#include "engine/ui/label.h"

namespace Ombrel::Engine {

namespace {
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.FontSize == b.FontSize && a.Style == b.Style && a.Colour == b.Colour &&
           a.Alignment == b.Alignment && a.Vertical == b.Vertical && a.Wrap == b.Wrap &&
           a.RichText == b.RichText && a.LineSpacing == b.LineSpacing;
}
}  // namespace

TextSettings Label::Settings() const {
    return {FontSize, Style, Colour, Alignment, Vertical, Wrap, RichText, LineSpacing};
}

const Texture* Label::MainTexture(const UiBuildContext& context) const {
    return context.AtlasTexture;
}

bool Label::LookChanged(const UiBuildContext& context) {
    return Text != _builtText || !Same(Settings(), _builtSettings) ||
           context.PixelsPerUnit != _builtDensity || (context.Atlas && context.Atlas->Epoch() != _builtEpoch);
}

void Label::PopulateMesh(UiMesh& mesh, const Engine::Rect& rect, const UiBuildContext& context) {
    _builtText = Text;
    _builtSettings = Settings();
    _builtDensity = context.PixelsPerUnit;
    if (!context.Atlas) return;
    _layout = LayOutText(Text, _builtSettings, rect, context.PixelsPerUnit, context.Atlas->Fonts());
    for (const GlyphQuad& quad : BuildGlyphQuads(_layout, *context.Atlas))
        mesh.Quad(quad.Position, quad.Uv, quad.Colour);
    _builtEpoch = context.Atlas->Epoch();
}

}  // namespace Ombrel::Engine
