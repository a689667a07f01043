/*
 * Builds the geometry of sprite and texture images, choosing between nine-slice cells, a partial
 * fill and a single quad.
 */
#include "engine/ui/ui_image.h"

#include "engine/render/nine_slice.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace Ombrel::Engine {

const Texture* UiImage::MainTexture(const UiBuildContext&) const {
    return Sprite ? Sprite->Texture().get() : nullptr;
}

void UiImage::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) {
    const Rect uv = Sprite ? Sprite->Uv() : Rect{0, 0, 1, 1};
    const Rect area = PreserveAspect && Sprite
                          ? FitPreservingAspect(rect, Sprite->Rect().Size(), GetRectTransform().Pivot())
                          : rect;
    // A sliced image whose sprite is missing or has no border falls through to the plain quad.
    if (Type == ImageType::Sliced && Sprite && Sprite->HasBorder()) {
        // Takes the full rectangle, so PreserveAspect has no effect on slices. The scale is the
        // multiplier's inverse: 2 gives 0.5, and the floor of 0.01 caps it at 100 and avoids
        // dividing by zero.
        const NineSlice slice = Slice(*Sprite, rect, 1 / std::max(PixelsPerUnitMultiplier, 0.01f));
        for (int i = 0; i < slice.Count; ++i) {
            const SliceCell& cell = slice.Cells[static_cast<std::size_t>(i)];
            mesh.Quad(cell.Position, cell.Uv, Colour);
        }
    } else if (Type == ImageType::Filled) {
        AddFilledQuad(mesh, area, uv, Colour, {FillMethod, FillOrigin, FillAmount, FillClockwise});
    } else {
        mesh.Quad(area, uv, Colour);
    }
}

const Texture* TextureImage::MainTexture(const UiBuildContext&) const {
    return Texture.get();
}

void TextureImage::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) {
    mesh.Quad(rect, UvRect, Colour);
}

}  // namespace Ombrel::Engine
