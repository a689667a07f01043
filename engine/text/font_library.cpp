/*
 * Holds two font files in memory and opens them through SDL_ttf at the pixel sizes requested,
 * giving out glyph measurements and cropped glyph images. FontLibrary::At finds the face and size
 * in a map, or opens it over the bytes in memory, and wraps the handle in a SizedFont that borrows
 * it. References from At therefore last no longer than the library. The file bytes must outlive
 * the open fonts, and the fonts must be closed before the renderer stops.
 */
#include "engine/text/font_library.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/storage/file_bytes.h"

namespace Ombrel::Engine {

namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("Cannot read font file " + path + ": " + SDL_GetError());
    // An empty file is refused without SDL's error text, since the read itself did not fail.
    if (bytes->empty()) throw std::runtime_error("Cannot read font file " + path);
    return std::move(*bytes);
}

}  // namespace

SizedFont::SizedFont(TTF_Font* font)
    : _font(font), _ascent(TTF_FontAscent(font)), _descent(TTF_FontDescent(font)) {}

// Filled on demand even though the method is const. A failed lookup is kept as 0, so the same
// codepoint is not asked for again.
int SizedFont::Advance(char32_t codepoint) const {
    const auto found = _advances.find(codepoint);
    if (found != _advances.end()) return found->second;
    int advance = 0;
    if (TTF_GlyphMetrics32(_font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
    _advances.emplace(codepoint, advance);
    return advance;
}

int SizedFont::Kerning(char32_t left, char32_t right) const {
    return TTF_GetFontKerningSizeGlyphs32(_font, left, right);
}

GlyphBitmap SizedFont::Render(char32_t codepoint) const {
    GlyphBitmap glyph;
    int minX = 0;
    if (TTF_GlyphMetrics32(_font, codepoint, &minX, nullptr, nullptr, nullptr, nullptr) != 0) return glyph;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(_font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!drawn) return glyph;
    // RGBA32 fixes the byte order in memory whatever the machine's endianness, which is why alpha
    // can be read at offset 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return glyph;
    // The surface is one line high with the baseline at the ascent; a glyph that reaches left of
    // the pen is drawn shifted right by that much.
    const int penX = std::max(0, -minX);
    // The box starts inside out, so a glyph with no covered pixel leaves right at -1 and is
    // returned empty.
    int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (pixels[y * rgba->pitch + x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= left) {
        glyph.Width = right - left + 1;
        glyph.Height = bottom - top + 1;
        // With minX -2 the pen is at column 2, so ink starting in column 0 gives Left -2. With an
        // ascent of 20, ink starting in row 5 gives Top 15.
        glyph.Left = left - penX;
        glyph.Top = _ascent - top;
        glyph.Rgba.reserve(static_cast<size_t>(glyph.Width) * glyph.Height * 4);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const std::uint8_t alpha = pixels[y * rgba->pitch + x * 4 + 3];
                glyph.Rgba.insert(glyph.Rgba.end(), {255, 255, 255, alpha});
            }
        }
    }
    SDL_FreeSurface(rgba);
    return glyph;
}

FontLibrary::FontLibrary(const std::string& regularPath, const std::string& boldPath) {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("Cannot start the font renderer: ") + TTF_GetError());
    try {
        _files[0] = ReadWhole(regularPath);
        _files[1] = ReadWhole(boldPath);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the successful TTF_Init is
        // balanced here.
        TTF_Quit();
        throw;
    }
}

std::unique_ptr<FontLibrary> FontLibrary::FromDirectory(const std::string& directory) {
    return std::make_unique<FontLibrary>(directory + "/DejaVuSans.ttf", directory + "/DejaVuSans-Bold.ttf");
}

std::string FontLibrary::DefaultDirectory() {
    if (const char* dir = std::getenv("OMBREL_FONT_DIR"); dir && *dir) return dir;
    return OMBREL_BUILD_FONT_DIR;
}

FontLibrary::~FontLibrary() {
    // Members are destroyed after the destructor's body, which would close the fonts after
    // TTF_Quit; clearing the map first keeps the order right.
    _sizes.clear();
    TTF_Quit();  // counted: the renderer stops when the last library goes
}

const SizedFont& FontLibrary::At(FontStyle style, int pixelSize) {
    // Clamped before the lookup, so sizes 0 and -5 share the entry of size 1 instead of opening
    // the font again.
    pixelSize = std::clamp(pixelSize, 1, 2048);
    auto& opened = _sizes[{style, pixelSize}];
    if (!opened.Sized) {
        const auto& file = _files[style == FontStyle::Bold ? 1 : 0];
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        // The 1 hands the reader over to SDL_ttf, which closes it with the font or on a failed
        // open. The bytes beneath it stay the library's.
        opened.Font.reset(TTF_OpenFontRW(rw, 1, pixelSize));
        if (!opened.Font) {
            // The lookup above has already made an empty entry; it is dropped so that a failed
            // size leaves nothing behind. The reference to it is dead from here on.
            _sizes.erase({style, pixelSize});
            throw std::runtime_error(std::string("Cannot open the font at size ") +
                                     std::to_string(pixelSize) + ": " + TTF_GetError());
        }
        opened.Sized = std::make_unique<SizedFont>(opened.Font.get());
    }
    return *opened.Sized;
}

}  // namespace Ombrel::Engine
