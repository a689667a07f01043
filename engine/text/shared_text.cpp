/*
 * Creates the fonts, then the atlas that draws from them; fonts already loaded are kept and reused
 * if building the atlas throws.
 */
#include "engine/text/shared_text.h"

#include <memory>

namespace Ombrel::Engine {

GlyphAtlas& SharedGlyphAtlas() {
  static std::unique_ptr<FontLibrary> fonts;
  static std::unique_ptr<GlyphAtlas> atlas;
  if (!atlas) {
    if (!fonts) fonts = FontLibrary::FromDirectory(FontLibrary::DefaultDirectory());
    atlas = std::make_unique<GlyphAtlas>(*fonts, 1024, 4096);
  }
  return *atlas;
}

}  // namespace Ombrel::Engine
