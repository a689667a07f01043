// Draws a UI draw list with the GL renderer: one screen-sized pass through the batcher with the
// default sprite material, the glyph atlas kept on the GPU and re-sent whenever it changed.
#pragma once

#include "engine/math/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ombrel::Engine {

class Batcher;
class GlyphAtlas;
class Texture;
class UiDrawList;
struct Vertex;

class UiRenderer {
 public:
  UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // The texture the atlas is drawn from (made on first call); nullptr without an atlas.
  const Texture* AtlasTexture(GlyphAtlas* atlas);
  // Brings the atlas's texture up to date, then draws the list into the framebuffer over a screen
  // of the given pixel size, without clearing it.
  void Draw(const UiDrawList& list, GlyphAtlas* atlas, unsigned framebuffer, Vector2 screenSize);

 private:
  std::unique_ptr<Batcher> batcher_;
  std::shared_ptr<Texture> atlasTexture_;
  std::uint64_t atlasVersion_ = 0;
  std::vector<Vertex> vertices_;  // scratch, kept so a steady UI allocates nothing
};

}  // namespace Ombrel::Engine
