#pragma once

#include <filesystem>
#include <memory>

#include "tools/bake/canvas.h"

namespace Ombrel::Bake {

// Encodes pictures to VP9 in a WebM file, one frame per Add, at a fixed frame rate. The settings keep the
// bytes the same from bake to bake (one encoder thread, bit-exact muxing, no clock in the file).
class WebmWriter {
  public:
    WebmWriter(const std::filesystem::path& path, int width, int height, int framesPerSecond);
    ~WebmWriter();
    WebmWriter(const WebmWriter&) = delete;
    WebmWriter& operator=(const WebmWriter&) = delete;

    // Adds the next frame; the canvas must have the writer's size.
    void Add(const Canvas& frame);
    // Drains the encoder and closes the file; throws std::runtime_error on a failure.
    void Finish();

  private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Ombrel::Bake
