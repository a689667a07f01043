// What the canvas hands the renderer: triangles in screen pixels with their final colours, cut to
// the clipping rectangles of scroll views, grouped by texture. A graphic joins an earlier call of its
// texture when it overlaps nothing drawn after that call, so what each pixel shows is as drawn in order.
#pragma once

#include "engine/ui/ui_mesh.h"

#include <optional>
#include <vector>

namespace Ombrel::Engine {

class Texture;

// One draw of a run of the list's triangles with one texture.
struct UiDrawCall {
    const Texture* MainTexture = nullptr;  // nullptr: plain white
    UiMesh Mesh;                           // positions in screen pixels
    std::vector<Rect> Boxes;               // the screen bounds of each graphic drawn in it
    Rect Bounds;                           // around all of them: most graphics miss it, and skip the boxes
};

// A frame's UI triangles in draw order, cut into draw calls where the texture changes.
class UiDrawList {
  public:
    // Appends a graphic's mesh: positions mapped by `toScreen`, colours multiplied by `tint`, and
    // triangles cut to `clip` (screen pixels) when given. Joins the latest call with the same texture that
    // no later call overlaps (looking back a few calls), else starts a call.
    void Add(const UiMesh& mesh, const Texture* texture, const Affine2& toScreen, Colour tint,
             const std::optional<Rect>& clip);
    void Clear() { _used = 0; }
    // Untextured graphics are drawn with `texture` sampled at `uv`, where it is opaque white (the glyph
    // atlas's white block), so they share its draws; nullptr draws them with plain white on their own.
    void SetWhite(const Texture* texture, Vector2 uv) {
        _white = texture;
        _whiteUv = uv;
    }
    // The calls in drawing order.
    const UiDrawCall* begin() const { return _calls.data(); }
    const UiDrawCall* end() const { return _calls.data() + _used; }
    size_t Size() const { return _used; }

  private:
    UiDrawCall& CallFor(const Texture* texture, const Rect& bounds);
    std::vector<UiDrawCall> _calls;  // kept between frames so a steady UI allocates nothing
    size_t _used = 0;
    const Texture* _white = nullptr;
    Vector2 _whiteUv{};
};

}  // namespace Ombrel::Engine
