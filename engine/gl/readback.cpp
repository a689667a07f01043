/*
 * Copies a framebuffer's pixels into an Image, flipping them from GL's row order.
 */
#include "engine/gl/readback.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

Image ReadFramebuffer(GLuint framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("readback size must be positive");
    GLint previous = 0;
    Gl::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows must be unpadded: an alignment of 8 would stretch a 3-pixel row from 12 bytes to 16.
    Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    Image image = Image::Filled(width, height, {});
    Gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Checked after rebinding, so a throw leaves the caller's framebuffer bound.
    Gl::CheckError("reading the framebuffer back");
    // GL hands rows bottom-up.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // With height 5, rows 0 and 4 then 1 and 3 swap; row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.Pixels.begin() + top * stride, image.Pixels.begin() + (top + 1) * stride,
                         image.Pixels.begin() + bottom * stride);
    }
    return image;
}

}  // namespace Ombrel::Engine
