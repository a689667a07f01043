// Pictures on the canvas: an image shows a sprite (or plain colour), whole, aspect-kept, filled
// part way, or nine-sliced; a texture image shows any texture, such as a render target a video plays into.
#pragma once

#include "engine/runtime/shared.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"

#include <memory>

namespace Ombrel::Engine {

class Sprite;
class Texture;

// How an image fills its rectangle: stretched, sliced, or filled in part.
enum class ImageType {
    Simple,  // the whole picture over the rectangle
    Filled,  // the part a fill amount shows
    Sliced,  // stretched over the rectangle with the sprite's nine-slice borders kept at their size
};

// A sprite drawn in a UI rectangle.
class UiImage : public Graphic {
  public:
    // The picture; without one the image is a plain block of its colour.
    Engine::Shared<Engine::Sprite> Sprite;
    ImageType Type = ImageType::Simple;
    Engine::FillMethod FillMethod = Engine::FillMethod::Radial360;
    Engine::FillOrigin FillOrigin = Engine::FillOrigin::Bottom;
    // 0..1: how much of a filled image shows.
    float FillAmount = 1;
    bool FillClockwise = true;
    // Texture pixels per UI unit of a sliced image's borders: at 1 a 24-pixel border is 24 UI units
    // wide at every rectangle size, so under the canvas scaler it grows with the screen like the rest.
    float PixelsPerUnitMultiplier = 1;
    // Shrinks the picture to keep the sprite's aspect inside the rectangle, placed by the pivot.
    bool PreserveAspect = false;

    // The sprite's texture.
    const Texture* MainTexture(const UiBuildContext& context) const override;

  protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext& context) override;
    bool LookChanged(const UiBuildContext&) override { return true; }
};

// A whole texture (a render target, a video) drawn in a UI rectangle.
class TextureImage : public Graphic {
  public:
    // What is shown; without one, a plain block of its colour.
    std::shared_ptr<Engine::Texture> Texture;
    // The part of the texture stretched over the rectangle ((0, 0) lower-left, (1, 1) upper-right).
    Rect UvRect{0, 0, 1, 1};

    // The texture shown.
    const Engine::Texture* MainTexture(const UiBuildContext& context) const override;

  protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiBuildContext& context) override;
    bool LookChanged(const UiBuildContext&) override { return true; }
};

}  // namespace Ombrel::Engine
