// What the canvas hands the renderer: triangles in screen pixels with their final colours, cut to
// the clipping rectangles of scroll views, grouped by texture in drawing order.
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
};

// A frame's UI triangles in draw order, cut into draw calls where the texture changes.
class UiDrawList {
 public:
  // Appends a graphic's mesh: positions mapped by `toScreen`, colours multiplied by `tint`, and
  // triangles cut to `clip` (screen pixels) when given. Follows the last call when the texture is the same.
  void Add(const UiMesh& mesh, const Texture* texture, const Affine2& toScreen, Color tint,
           const std::optional<Rect>& clip);
  void Clear() { used_ = 0; }
  // The calls in drawing order.
  const UiDrawCall* begin() const { return calls_.data(); }
  const UiDrawCall* end() const { return calls_.data() + used_; }
  size_t Size() const { return used_; }

 private:
  UiDrawCall& CallFor(const Texture* texture);
  std::vector<UiDrawCall> calls_;  // kept between frames so a steady UI allocates nothing
  size_t used_ = 0;
};

}  // namespace Ombrel::Engine
