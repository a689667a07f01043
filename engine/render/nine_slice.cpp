/*
 * Cuts a drawing area and a sprite's texture region into matching cells, up to three by three.
 * Each axis is split on its own into four positions and four texture coordinates, and Slice then
 * pairs neighbouring splits of both axes into cells.
 */
#include "engine/render/nine_slice.h"

namespace Ombrel::Engine {

namespace {

// One axis split at its two borders: four positions and the four texture coordinates they take.
struct Axis {
    float position[4];
    float coordinate[4];
};

Axis SliceAxis(float start, float length, float lowBorder, float highBorder, float u0, float u1, float uLow,
               float uHigh) {
    // Only the positions shrink, not the texture coordinates, so a squeezed border still shows all
    // its texels. Borders of 8 and 12 on a length of 10 give a factor of 0.5: they take 4 and 6,
    // and the middle has no width. The test for borders above 0 prevents a division by zero when
    // the length is negative.
    const float borders = lowBorder + highBorder;
    const float shrink = borders > length && borders > 0 ? length / borders : 1.0f;
    return {{start, start + lowBorder * shrink, start + length - highBorder * shrink, start + length},
            {u0, u0 + uLow, u1 - uHigh, u1}};
}

}  // namespace

NineSlice Slice(const Sprite& sprite, const Rect& area, float unitsPerPixel) {
    const SpriteBorder& border = sprite.Border();
    const Rect uv = sprite.Uv();
    const float textureWidth = static_cast<float>(sprite.Texture()->Width());
    const float textureHeight = static_cast<float>(sprite.Texture()->Height());
    // Border pixels are divided by the whole texture's size, not the sprite's, because Uv() is a
    // fraction of the texture too: 16 pixels of a 64-pixel texture are 0.25.
    const Axis xs = SliceAxis(area.x, area.width, border.left * unitsPerPixel, border.right * unitsPerPixel,
                              uv.x, uv.x + uv.width, border.left / textureWidth, border.right / textureWidth);
    const Axis ys =
        SliceAxis(area.y, area.height, border.bottom * unitsPerPixel, border.top * unitsPerPixel, uv.y,
                  uv.y + uv.height, border.bottom / textureHeight, border.top / textureHeight);
    NineSlice slice;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float x0 = xs.position[column], x1 = xs.position[column + 1];
            const float y0 = ys.position[row], y1 = ys.position[row + 1];
            // Written as a negation so that NaN positions are skipped as well as empty cells.
            // Count moves on only for cells that are kept, so they lie without gaps at the front
            // of the array.
            if (!(x1 > x0 && y1 > y0)) continue;
            slice.Cells[static_cast<std::size_t>(slice.Count++)] = {
                Rect::MinMax({x0, y0}, {x1, y1}),
                Rect::MinMax({xs.coordinate[column], ys.coordinate[row]},
                             {xs.coordinate[column + 1], ys.coordinate[row + 1]})};
        }
    }
    return slice;
}

}  // namespace Ombrel::Engine
