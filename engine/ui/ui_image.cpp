#include "engine/ui/ui_image.h"

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Ombrel::Engine {

const Texture* UiImage::MainTexture(const UiBuildContext&) const {
  return Sprite ? Sprite->Texture().get() : nullptr;
}

void UiImage::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) {
  const Rect uv = Sprite ? Sprite->Uv() : Rect{0, 0, 1, 1};
  const Rect area = PreserveAspect && Sprite ? FitPreservingAspect(rect, Sprite->Rect().Size(), GetRectTransform().Pivot())
                                             : rect;
  if (Type == ImageType::Filled) {
    AddFilledQuad(mesh, area, uv, Colour, {FillMethod, FillOrigin, FillAmount, FillClockwise});
  } else {
    mesh.Quad(area, uv, Colour);
  }
}

const Texture* TextureImage::MainTexture(const UiBuildContext&) const { return Texture.get(); }

void TextureImage::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext&) {
  mesh.Quad(rect, UvRect, Colour);
}

}  // namespace Ombrel::Engine
