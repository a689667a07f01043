/*
 * Lays small pictures out in rows on one page, copies their pixels in and records each one's rect
 * for lookup by name. Pack works in a fixed order: sort, check, assign cells, then allocate the
 * page, because its size is known only once the last cell is placed. Cells and entries are paired
 * by index, so the entries must keep their order after the sort.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Ombrel::Engine {

namespace {

// Copies a picture into the page with its top-left pixel at (left, top), its edges repeated around it.
void Blit(Image& page, const Image& picture, int left, int top) {
    // Needs a picture with pixels, and left and top of at least `pad`, since neither index is
    // checked against the page.
    constexpr int pad = SpriteAtlas::Padding;
    for (int y = -pad; y < picture.Height + pad; ++y) {
        const int sourceY = std::clamp(y, 0, picture.Height - 1);
        for (int x = -pad; x < picture.Width + pad; ++x) {
            // A picture 3 wide runs x from -2 to 4 and reads columns 0, 0, 0, 1, 2, 2, 2.
            const int sourceX = std::clamp(x, 0, picture.Width - 1);
            const std::size_t from = (static_cast<std::size_t>(sourceY) * picture.Width + sourceX) * 4;
            const std::size_t to = (static_cast<std::size_t>(top + y) * page.Width + left + x) * 4;
            std::memcpy(&page.Pixels[to], &picture.Pixels[from], 4);
        }
    }
}

}  // namespace

SpriteAtlas SpriteAtlas::Pack(std::vector<AtlasEntry> entries, int maxWidth) {
    std::sort(entries.begin(), entries.end(), [](const AtlasEntry& a, const AtlasEntry& b) {
        if (a.Picture.Height != b.Picture.Height) return a.Picture.Height > b.Picture.Height;
        return a.Name < b.Name;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Image& picture = entries[i].Picture;
        if (picture.Empty()) throw std::invalid_argument("atlas picture " + entries[i].Name + " is empty");
        // Ensures that a cell fits on a fresh shelf, so the wrap below needs no second try.
        if (picture.Width + 2 * Padding > maxWidth)
            throw std::invalid_argument("atlas picture " + entries[i].Name + " is wider than its page");
        if (i > 0 && std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                                 [&](const AtlasEntry& e) { return e.Name == entries[i].Name; }))
            throw std::invalid_argument("atlas picture " + entries[i].Name + " is given twice");
    }

    // Each cell's top-left corner (of its padding) in page pixels, rows top-down.
    struct Cell {
        int Left, Top;
    };
    std::vector<Cell> cells;
    cells.reserve(entries.size());
    int x = 0, shelfTop = 0, shelfHeight = 0, width = 0;
    for (const AtlasEntry& entry : entries) {
        const int cellWidth = entry.Picture.Width + 2 * Padding;
        // With maxWidth 100, pictures 60 and 40 wide make cells of 64 and 44; 108 does not fit, so
        // the second starts a new shelf at x = 0.
        if (x + cellWidth > maxWidth) {
            shelfTop += shelfHeight;
            x = shelfHeight = 0;
        }
        cells.push_back({x, shelfTop});
        x += cellWidth;
        width = std::max(width, x);
        shelfHeight = std::max(shelfHeight, entry.Picture.Height + 2 * Padding);
    }

    SpriteAtlas atlas;
    atlas._page = Image::Filled(width, shelfTop + shelfHeight, {});
    atlas._places.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Image& picture = entries[i].Picture;
        const int left = cells[i].Left + Padding, top = cells[i].Top + Padding;
        Blit(atlas._page, picture, left, top);
        // Turns a top-down row into a y from the bottom: on a page 100 high, a picture 10 high at
        // top 2 gets y = 88.
        const Engine::Rect area{static_cast<float>(left),
                                static_cast<float>(atlas._page.Height - top - picture.Height),
                                static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
        atlas._places.push_back({std::move(entries[i].Name), area});
    }
    return atlas;
}

// Names compare exactly, and Pack refuses a repeated name, so the first match is the sole one.
std::optional<Engine::Rect> SpriteAtlas::Find(std::string_view name) const {
    const auto found = std::find_if(_places.begin(), _places.end(),
                                    [&](const AtlasPlace& place) { return place.Name == name; });
    if (found == _places.end()) return std::nullopt;
    return found->Area;
}

}  // namespace Ombrel::Engine
