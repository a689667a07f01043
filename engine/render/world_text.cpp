/*
 * Turns a string into glyph quads in the object's own space, keeps them, and appends them to the
 * batcher under the object's map. The setters mark the kept quads stale when a value really
 * changes, and Quads rebuilds them on the next call, so WorldBounds and Emit normally share one
 * layout. Building quads can add glyphs to the atlas, so AtlasTexture compares the atlas with what
 * it last uploaded and sends the difference. Fonts, atlas and texture are a service of the world,
 * shared by its texts.
 */
#include "engine/render/world_text.h"

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/world.h"

#include <cmath>

namespace Ombrel::Engine {

WorldTextResources::WorldTextResources() {
    // A failure in either step leaves _atlas null, which is what AtlasTexture and Quads test.
    try {
        _fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
        _atlas = std::make_unique<GlyphAtlas>(*_fonts);
    } catch (const std::exception& error) {
        Log::Error(std::string("World text has no font and is not drawn: ") + error.what());
    }
}

const Texture* WorldTextResources::AtlasTexture() {
    if (!Gl::Loaded() || !_atlas) return nullptr;
    const auto& changes = _atlas->Changes();
    if (!_texture) {
        _texture =
            Texture::FromImage(_atlas->Pixels(), FilterMode::Bilinear, WrapMode::Clamp, RowOrder::AsStored);
        _texture->Name = "World Glyphs";
    } else if (_sentEpoch != _atlas->Epoch()) {
        _texture->Upload(_atlas->Pixels());  // grown or emptied: every pixel is new
    } else {
        // Only the glyphs drawn since: the last region sent may have grown along its shelf.
        for (std::size_t k = _sentChanges == 0 ? 0 : _sentChanges - 1; k < changes.size(); ++k) {
            // With 3 regions sent and 5 now listed, k starts at 2: the third is skipped if
            // unchanged or sent again if it grew, then the two new ones follow.
            if (k + 1 == _sentChanges && changes[k] == _lastSent) continue;
            const AtlasRegion& r = changes[k];
            _texture->UploadRegion(_atlas->Pixels(), r.X, r.Y, r.Width, r.Height);
        }
    }
    _sentEpoch = _atlas->Epoch();
    _sentChanges = changes.size();
    if (!changes.empty()) _lastSent = changes.back();
    return _texture.get();
}

void WorldText::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void WorldText::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    _dirty = true;
}

void WorldText::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    _dirty = true;
}

void WorldText::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    _dirty = true;
}

void WorldText::SetColour(Engine::Colour colour) {
    // The colour is stored in the quads, so a new one needs a rebuild too.
    if (colour == _colour) return;
    _colour = colour;
    _dirty = true;
}

void WorldText::SetBoxSize(Vector2 size) {
    if (size == _box) return;
    _box = size;
    _dirty = true;
}

WorldTextResources& WorldText::Resources() const {
    return GetWorld().Service<WorldTextResources>();
}

const std::vector<GlyphQuad>& WorldText::Quads(const Affine2& world) const {
    // Glyphs are drawn at the size they cover on screen: the camera's pixels per unit times the
    // object's own scale.
    float pixelsPerUnit = 100;
    if (const Camera* camera = Camera::Main(GetWorld())) {
        // A 1080 pixel high view of orthographic size 5 gives 1080 / 10 = 108; the lower limit
        // prevents division by zero.
        pixelsPerUnit = camera->PixelHeight() / (2 * std::max(camera->OrthographicSize, 0.0001f));
    }
    // The root of the determinant averages the two axes: scale 4 × 1 gives 2. A mirrored object
    // has a negative determinant, hence fabs.
    pixelsPerUnit *= std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    GlyphAtlas* atlas = Resources().Atlas();
    if (atlas == nullptr) {
        _quads.clear();
        return _quads;
    }
    // A new epoch means the atlas grew or was emptied, so kept texture coordinates may no longer
    // match their glyphs.
    if (_dirty || pixelsPerUnit != _laidOutAt || _atlasEpoch != atlas->Epoch()) {
        TextSettings settings;
        settings.FontSize = _fontSize * UnitsPerFontSize;
        settings.Style = _bold ? FontStyle::Bold : FontStyle::Regular;
        settings.Colour = _colour;
        settings.Alignment = _alignment;
        settings.Vertical = TextVerticalAlignment::Middle;
        settings.Wrap = false;
        const Rect box{-_box.x / 2, -_box.y / 2, _box.x, _box.y};
        const TextLayout layout = LayOutText(_text, settings, box, pixelsPerUnit, atlas->Fonts());
        _quads = BuildGlyphQuads(layout, *atlas);
        _dirty = false;
        _laidOutAt = pixelsPerUnit;
        // Read after BuildGlyphQuads, which may itself change the epoch; an earlier value would
        // force a needless rebuild next time.
        _atlasEpoch = atlas->Epoch();
    }
    return _quads;
}

Rect WorldText::WorldBounds(const Affine2& world) const {
    const auto& quads = Quads(world);
    if (quads.empty()) return TransformedBounds(world, {0, 0, 0, 0});
    Vector2 low = quads.front().Position.Min(), high = quads.front().Position.Max();
    // Measured from the glyphs, not the box, because unwrapped text can run past the box.
    for (const GlyphQuad& q : quads) {
        low = {std::min(low.x, q.Position.x), std::min(low.y, q.Position.y)};
        high = {std::max(high.x, q.Position.Max().x), std::max(high.y, q.Position.Max().y)};
    }
    return TransformedBounds(world, Rect::MinMax(low, high));
}

DrawState WorldText::State() const {
    const MaterialPropertyBlock& block = PropertyBlock();
    // The texture object is made once and then updated in place, so this pointer stays good when
    // Emit uploads more glyphs.
    return {SharedMaterial().get(), Resources().AtlasTexture(), block.Empty() ? nullptr : &block};
}

void WorldText::Emit(Batcher& batcher, const Affine2& world, const DrawState& state) const {
    const auto& quads = Quads(world);
    if (quads.empty()) return;
    // Laid out again here when another text grew the atlas since: send its new glyphs before the draw.
    Resources().AtlasTexture();
    Vertex* v = batcher.AddQuads(state, quads.size());
    for (const GlyphQuad& q : quads) {
        const std::uint32_t colour = q.Colour.Packed();
        const Rect& p = q.Position;
        const Rect& t = q.Uv;
        // Corners go round the quad, with positions and texture coordinates in the same order;
        // mapping all four keeps rotated text right.
        v[0] = {world.Apply(p.Min()), t.Min(), colour};
        v[1] = {world.Apply({p.x + p.width, p.y}), {t.x + t.width, t.y}, colour};
        v[2] = {world.Apply(p.Max()), t.Max(), colour};
        v[3] = {world.Apply({p.x, p.y + p.height}), {t.x, t.y + t.height}, colour};
        v += 4;
    }
}

}  // namespace Ombrel::Engine
