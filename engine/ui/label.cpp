#include "engine/ui/label.h"

namespace Ombrel::Engine {

namespace {
bool Same(const TextSettings& a, const TextSettings& b) {
  return a.FontSize == b.FontSize && a.Style == b.Style && a.Colour == b.Colour && a.Alignment == b.Alignment &&
         a.Vertical == b.Vertical && a.Wrap == b.Wrap && a.RichText == b.RichText && a.LineSpacing == b.LineSpacing;
}
}  // namespace

TextSettings Label::Settings() const {
  return {FontSize, Style, Colour, Alignment, Vertical, Wrap, RichText, LineSpacing};
}

const Texture* Label::MainTexture(const UiBuildContext& context) const { return context.AtlasTexture; }

bool Label::LookChanged(const UiBuildContext& context) {
  return Text != builtText_ || !Same(Settings(), builtSettings_) || context.PixelsPerUnit != builtDensity_ ||
         (context.Atlas && context.Atlas->Generation() != builtGeneration_);
}

void Label::PopulateMesh(UiMesh& mesh, const Engine::Rect& rect, const UiBuildContext& context) {
  builtText_ = Text;
  builtSettings_ = Settings();
  builtDensity_ = context.PixelsPerUnit;
  if (!context.Atlas) return;
  layout_ = LayOutText(Text, builtSettings_, rect, context.PixelsPerUnit, context.Atlas->Fonts());
  for (const GlyphQuad& quad : BuildGlyphQuads(layout_, *context.Atlas)) mesh.Quad(quad.Position, quad.Uv, quad.Colour);
  builtGeneration_ = context.Atlas->Generation();
}

}  // namespace Ombrel::Engine
