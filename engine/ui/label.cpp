/*
 * Lays a label's text out and turns it into glyph quads that sample the shared atlas. LookChanged
 * compares the current text, settings, density and atlas epoch with those PopulateMesh recorded at
 * the last build. MeasureText runs the same layout on demand, sharing only the scratch buffers
 * with drawing.
 */
#include "engine/ui/label.h"

#include "engine/render/world_text.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Engine {

namespace {
bool Same(const TextSettings& a, const TextSettings& b) {
    // A field left out of this comparison could change without LookChanged noticing.
    return a.FontSize == b.FontSize && a.Style == b.Style && a.Colour == b.Colour &&
           a.Alignment == b.Alignment && a.Vertical == b.Vertical && a.Wrap == b.Wrap &&
           a.RichText == b.RichText && a.LineSpacing == b.LineSpacing;
}
}  // namespace

TextSettings Label::Settings() const {
    // The braces fill TextSettings by position, so this order must follow its fields.
    return {FontSize, Style, Colour, Alignment, Vertical, Wrap, RichText, LineSpacing};
}

const Texture* Label::MainTexture(const UiBuildContext& context) const {
    return context.AtlasTexture;
}

bool Label::LookChanged(const UiBuildContext& context) {
    return Text != _builtText || !Same(Settings(), _builtSettings) ||
           context.PixelsPerUnit != _builtDensity || (context.Atlas && context.Atlas->Epoch() != _builtEpoch);
}

Vector2 Label::MeasureText() const {
    GlyphAtlas* atlas = GetWorld().Service<WorldTextResources>().Atlas();
    if (!atlas) return {};
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    const RectTransform* rect = GetComponent<RectTransform>();
    // The result goes to _measured, so Layout() still describes the last build. Without a
    // RectTransform the text is laid out in a default rectangle, and without a canvas at a scale
    // of 1.
    LayOutText(Text, Settings(), rect ? rect->GetRect() : Rect{}, canvas ? canvas->ScaleFactor() : 1,
               atlas->Fonts(), _scratch, _measured);
    return {_measured.Width, _measured.Height};
}

void Label::PopulateMesh(UiMesh& mesh, const Engine::Rect& rect, const UiBuildContext& context) {
    _builtText = Text;
    _builtSettings = Settings();
    _builtDensity = context.PixelsPerUnit;
    if (!context.Atlas) return;
    LayOutText(Text, _builtSettings, rect, context.PixelsPerUnit, context.Atlas->Fonts(), _scratch, _layout);
    BuildGlyphQuads(_layout, *context.Atlas, _scratch.Quads);
    for (const GlyphQuad& quad : _scratch.Quads) mesh.Quad(quad.Position, quad.Uv, quad.Colour);
    _builtEpoch = context.Atlas->Epoch();
}

}  // namespace Ombrel::Engine
