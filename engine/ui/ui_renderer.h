// Draws a UI draw list with the GL renderer: one screen-sized pass through the batcher with the
// default sprite material.
#pragma once

#include "engine/math/geometry.h"
#include "engine/render/batcher.h"

#include <memory>
#include <vector>

namespace Ombrel::Engine {

class UiDrawList;

// Draws the UI draw list with GL.
class UiRenderer {
  public:
    // A renderer with a batcher of its own.
    UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Draws the list into the framebuffer over the screen's area of it, without clearing it; the list's
    // points are pixels from the area's lower-left corner.
    void Draw(const UiDrawList& list, unsigned framebuffer, const Viewport& screen);
    // Draw calls of the last Draw.
    int LastDrawCalls() const;

  private:
    std::unique_ptr<Batcher> _batcher;
    std::vector<Vertex> _vertices;  // scratch, kept so a steady UI allocates nothing
};

}  // namespace Ombrel::Engine
