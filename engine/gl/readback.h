// Reading rendered pixels back from the GPU.
#pragma once

#include "engine/gl/gl_api.h"
#include "engine/gl/image.h"

namespace Ombrel::Engine {

// Reads a width × height RGBA8 area from the framebuffer's lower-left corner (0 = the default
// framebuffer) and returns it with row 0 at the top, like every Image. The binding is restored.
Image ReadFramebuffer(GLuint framebuffer, int width, int height);

}  // namespace Ombrel::Engine
