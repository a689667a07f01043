#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "engine/runtime/shared.h"

namespace Ombrel::Engine {

// A clip as a scene holds it: its file and what its header says (picture size, length, rate), known before
// any player opens it, so a scene can lay out and time what the clip will show.
struct VideoClip {
    std::string Path;
    int Width = 0, Height = 0;
    double Length = 0;     // seconds
    double FrameRate = 0;  // frames a second
    std::uint64_t FrameCount = 0;

    // Reads the file's header (no picture is decoded). A file that cannot be read still gives a clip of that
    // path, with zeros, so the failure shows where the clip is played, through the player's error.
    static Shared<VideoClip> Load(const std::string& path);
};

}  // namespace Ombrel::Engine
