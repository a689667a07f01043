// Text drawn in the world, sorted with sprites and meshes: one line (or more, at line breaks) in a
// box centred on its object, with a size, bold style, alignment and colour. Glyphs come from the
// world's glyph atlas, drawn at the main camera's pixel density so they stay sharp.
#pragma once

#include "engine/render/texture.h"
#include "engine/render/world_renderer.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

#include <memory>
#include <string>
#include <vector>

namespace Ombrel::Engine {

class World;

// The world's fonts and glyph atlas with its texture (World::Service). Fonts that cannot be read
// are logged once and world text then draws nothing.
class WorldTextResources {
  public:
    // Fonts and a glyph atlas shared by every world-space text of a world.
    WorldTextResources();
    // nullptr when the fonts could not be read.
    GlyphAtlas* Atlas() { return _atlas.get(); }
    // The atlas texture, sent again where glyphs were added (whole when the atlas grew or was emptied);
    // nullptr without a GL context or fonts. Its top row is at v = 0 (RowOrder::AsStored).
    const Texture* AtlasTexture();

  private:
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::shared_ptr<Texture> _texture;
    // What the texture holds: the atlas's epoch, how many of its changed regions, and the last as sent.
    std::uint64_t _sentEpoch = 0;
    std::size_t _sentChanges = 0;
    AtlasRegion _lastSent;
};

// A line of text drawn in the world, sorted with the sprites.
class WorldText : public WorldRenderer {
  public:
    // Font sizes are in tenths of a world unit per em: FontSize 10 is one unit.
    static constexpr float UnitsPerFontSize = 0.1f;

    // What is written and how: size, weight, alignment and colour.
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    Engine::Colour Colour() const { return _colour; }
    void SetColour(Engine::Colour colour);
    // The box the text is laid out in, centred on the object (2 × 1 units at first); no wrapping.
    Vector2 BoxSize() const { return _box; }
    void SetBoxSize(Vector2 size);

    // The renderer's part in the world's drawing.
    bool HasContent() const override { return !_text.empty(); }
    Rect WorldBounds(const Affine2& world) const override;
    DrawState State() const override;
    void Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const override;

  private:
    // Lays the text out again when it or the pixel density changed since the last time.
    const std::vector<GlyphQuad>& Quads(const Affine2& world) const;
    WorldTextResources& Resources() const;

    std::string _text;
    float _fontSize = 10;
    bool _bold = false;
    TextAlignment _alignment = TextAlignment::Centre;
    Engine::Colour _colour = Engine::Colour::White();
    Vector2 _box{2, 1};

    mutable bool _dirty = true;
    mutable float _laidOutAt = 0;  // pixels per unit of the cached layout
    mutable std::uint64_t _atlasEpoch = 0;
    mutable std::vector<GlyphQuad> _quads;
};

}  // namespace Ombrel::Engine
