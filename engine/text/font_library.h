// The UI's fonts: one regular and one bold face, opened at every pixel size asked for.
// Glyphs are measured and drawn with SDL2_ttf (FreeType); sizes are opened lazily and kept.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ombrel::Engine {

// The face a run of text is drawn in.
enum class FontStyle : std::uint8_t { Regular, Bold };

// A glyph's ink as pixels: white RGBA with coverage in alpha, row 0 at the top.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int Left = 0;  // ink's left edge, pixels right of the pen
    int Top = 0;   // ink's top edge, pixels above the baseline
    std::vector<std::uint8_t> Rgba;
};

// One face at one pixel size.
class SizedFont {
  public:
    // Owns an opened font at one size.
    explicit SizedFont(TTF_Font* font);

    // Pixels from the baseline up to the top of the tallest glyph.
    int Ascent() const { return _ascent; }
    // Pixels from the baseline down to the bottom of the lowest glyph, as a negative number.
    int Descent() const { return _descent; }
    // How far the pen moves right after `codepoint`; glyphs the face lacks advance as its missing-glyph box.
    int Advance(char32_t codepoint) const;
    // The pair adjustment between two neighbouring glyphs, in pixels.
    int Kerning(char32_t left, char32_t right) const;
    // Draws one glyph, cropped to its ink (empty for a space).
    GlyphBitmap Render(char32_t codepoint) const;

  private:
    TTF_Font* _font;
    int _ascent;
    int _descent;
    mutable std::unordered_map<char32_t, int> _advances;
};

// The fonts opened so far, by face and size, shared by the world's text.
class FontLibrary {
  public:
    // Loads the two faces' files (TrueType); throws std::runtime_error naming a file that cannot be read.
    // Needs no window or video subsystem.
    FontLibrary(const std::string& regularPath, const std::string& boldPath);
    // DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`.
    static std::unique_ptr<FontLibrary> FromDirectory(const std::string& directory);
    // Where the fonts were copied in the build tree, unless OMBREL_FONT_DIR names another folder.
    static std::string DefaultDirectory();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The face at a pixel size (held to 1..2048), opened on first use.
    const SizedFont& At(FontStyle style, int pixelSize);

  private:
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    struct Opened {
        std::unique_ptr<TTF_Font, FontCloser> Font;
        std::unique_ptr<SizedFont> Sized;
    };
    std::vector<std::uint8_t>
        _files[2];  // the faces' bytes: SDL_ttf reads from them for as long as a size is open
    std::map<std::pair<FontStyle, int>, Opened> _sizes;
};

}  // namespace Ombrel::Engine
