// The geometry of an image: a plain quad, the part a fill amount shows, and the fit that keeps a
// picture's aspect.
#pragma once

#include "engine/ui/ui_mesh.h"

namespace Ombrel::Engine {

// How a filled image grows from empty to full.
enum class FillMethod {
    Horizontal,  // a bar from the left or right edge
    Vertical,    // a bar from the bottom or top edge
    Radial360,   // a clock hand sweeping round the centre
};

// Where the fill starts: the edge for a bar, the hand's starting direction for a radial fill.
enum class FillOrigin { Bottom, Right, Top, Left };

// How much of an image is shown and how it fills: the method, the origin and the amount.
struct FillSettings {
    FillMethod Method = FillMethod::Radial360;
    FillOrigin Origin = FillOrigin::Bottom;
    float Amount = 1;       // 0..1; values outside are clamped
    bool Clockwise = true;  // the sweep direction of a radial fill
};

// Appends the shown part of a quad with `position` and texture rectangle `uv`. The texture is cut,
// never squeezed: what a half-filled image shows is the same half of its picture.
void AddFilledQuad(UiMesh& mesh, const Rect& position, const Rect& uv, Colour colour,
                   const FillSettings& fill);

// The largest rectangle inside `rect` with the aspect of `pictureSize`, placed along the spare
// axis by `pivot` (0.5 centres it); `rect` itself for a picture of no size.
Rect FitPreservingAspect(const Rect& rect, Vector2 pictureSize, Vector2 pivot);

}  // namespace Ombrel::Engine
