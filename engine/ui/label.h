// A text label: rich text laid out in its rectangle and drawn from the shared glyph atlas at the
// canvas's pixel density, so it is sharp on every phone.
#pragma once

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

#include <string>

namespace Ombrel::Engine {

// Rich text drawn in its rectangle.
class Label : public Graphic {
  public:
    // UTF-8; with RichText on, the size, colour and bold tags apply (see rich_text.h).
    std::string Text;
    float FontSize = 36;
    FontStyle Style = FontStyle::Regular;
    TextAlignment Alignment = TextAlignment::Left;
    TextVerticalAlignment Vertical = TextVerticalAlignment::Top;
    bool Wrap = true;
    bool RichText = true;
    float LineSpacing = 1;

    // Labels catch no touches unless asked: text over a button must not take its press.
    Label() { RaycastTarget = false; }

    // The glyph atlas the label's quads sample.
    const Texture* MainTexture(const UiBuildContext& context) const override;
    // Glyphs copied pixel for pixel from the atlas stay sharp.
    bool SnapsToPixels() const override { return true; }
    // The layout of the last build (its size serves to fit rectangles to their text).
    const TextLayout& Layout() const { return _layout; }
    // The size the text takes now, at its canvas's density, before it is next drawn; zero without fonts.
    Vector2 MeasureText() const;

  protected:
    void PopulateMesh(UiMesh& mesh, const Engine::Rect& rect, const UiBuildContext& context) override;
    bool LookChanged(const UiBuildContext& context) override;

  private:
    TextSettings Settings() const;

    TextLayout _layout;
    // Kept so that laying the text out again, to draw or to measure it, allocates nothing once warm.
    mutable TextScratch _scratch;
    mutable TextLayout _measured;
    // What the mesh was built from.
    std::string _builtText;
    TextSettings _builtSettings;
    float _builtDensity = 0;
    std::uint64_t _builtEpoch = 0;  // the atlas epoch its texture coordinates belong to
};

}  // namespace Ombrel::Engine
