// The process's one set of UI fonts and the glyph atlas every label and world-space text draws from,
// so a glyph is drawn once and all text shares one texture.
#pragma once

#include "engine/text/glyph_atlas.h"

namespace Ombrel::Engine {

// Loaded from FontLibrary::DefaultDirectory() on first use; throws std::runtime_error when the
// fonts cannot be read (and tries again on the next call).
GlyphAtlas& SharedGlyphAtlas();

}  // namespace Ombrel::Engine
