#include "engine/render/world_text.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/log/log.h"
#include "engine/runtime/world.h"

#include <cmath>

namespace Ombrel::Engine {

WorldTextResources::WorldTextResources() {
  try {
    fonts_ = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
    atlas_ = std::make_unique<GlyphAtlas>(*fonts_);
  } catch (const std::exception& error) {
    Log::Error(std::string("World text has no font and is not drawn: ") + error.what());
  }
}

const Texture* WorldTextResources::AtlasTexture() {
  if (!Gl::Loaded() || !atlas_) return nullptr;
  if (!texture_) {
    texture_ = Texture::FromImage(atlas_->Pixels());
    texture_->Name = "World Glyphs";
    sentVersion_ = atlas_->Version();
  } else if (sentVersion_ != atlas_->Version()) {
    texture_->Upload(atlas_->Pixels());
    sentVersion_ = atlas_->Version();
  }
  return texture_.get();
}

void WorldText::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void WorldText::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

void WorldText::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  dirty_ = true;
}

void WorldText::SetAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  dirty_ = true;
}

void WorldText::SetColor(Engine::Color colour) {
  if (colour == color_) return;
  color_ = colour;
  dirty_ = true;
}

void WorldText::SetBoxSize(Vector2 size) {
  if (size == box_) return;
  box_ = size;
  dirty_ = true;
}

WorldTextResources& WorldText::Resources() const { return GetWorld().Service<WorldTextResources>(); }

const std::vector<GlyphQuad>& WorldText::Quads(const Affine2& world) const {
  // Glyphs are drawn at the size they cover on screen: the camera's pixels per unit times the
  // object's own scale.
  float pixelsPerUnit = 100;
  if (const Camera* camera = Camera::Main(GetWorld())) {
    pixelsPerUnit = camera->PixelHeight() / (2 * std::max(camera->OrthographicSize, 0.0001f));
  }
  pixelsPerUnit *= std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
  GlyphAtlas* atlas = Resources().Atlas();
  if (atlas == nullptr) {
    quads_.clear();
    return quads_;
  }
  if (dirty_ || pixelsPerUnit != laidOutAt_ || atlasGeneration_ != atlas->Generation()) {
    TextSettings settings;
    settings.FontSize = fontSize_ * UnitsPerFontSize;
    settings.Style = bold_ ? FontStyle::Bold : FontStyle::Regular;
    settings.Colour = color_;
    settings.Alignment = alignment_;
    settings.Vertical = TextVerticalAlignment::Middle;
    settings.Wrap = false;
    const Rect box{-box_.x / 2, -box_.y / 2, box_.x, box_.y};
    const TextLayout layout = LayOutText(text_, settings, box, pixelsPerUnit, atlas->Fonts());
    quads_ = BuildGlyphQuads(layout, *atlas);
    dirty_ = false;
    laidOutAt_ = pixelsPerUnit;
    atlasGeneration_ = atlas->Generation();
  }
  return quads_;
}

Rect WorldText::WorldBounds(const Affine2& world) const {
  const auto& quads = Quads(world);
  if (quads.empty()) return TransformedBounds(world, {0, 0, 0, 0});
  Vector2 low = quads.front().Position.Min(), high = quads.front().Position.Max();
  for (const GlyphQuad& q : quads) {
    low = {std::min(low.x, q.Position.x), std::min(low.y, q.Position.y)};
    high = {std::max(high.x, q.Position.Max().x), std::max(high.y, q.Position.Max().y)};
  }
  return TransformedBounds(world, Rect::MinMax(low, high));
}

DrawState WorldText::State() const {
  const MaterialPropertyBlock& block = PropertyBlock();
  return {SharedMaterial().get(), Resources().AtlasTexture(), block.Empty() ? nullptr : &block};
}

void WorldText::Emit(Batcher& batcher, const Affine2& world) const {
  const auto& quads = Quads(world);
  if (quads.empty()) return;
  const DrawState state = State();
  Vertex* v = batcher.AddQuads(state, quads.size());
  for (const GlyphQuad& q : quads) {
    const std::uint32_t colour = q.Colour.Packed();
    const Rect& p = q.Position;
    const Rect& t = q.Uv;
    v[0] = {world.Apply(p.Min()), t.Min(), colour};
    v[1] = {world.Apply({p.x + p.width, p.y}), {t.x + t.width, t.y}, colour};
    v[2] = {world.Apply(p.Max()), t.Max(), colour};
    v[3] = {world.Apply({p.x, p.y + p.height}), {t.x, t.y + t.height}, colour};
    v += 4;
  }
}

}  // namespace Ombrel::Engine
