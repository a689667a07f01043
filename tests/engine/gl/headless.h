// One headless GL context per test process, opened on first use.
#pragma once

#include "engine/gl/headless_gl.h"

namespace Ombrel::Engine::Testing {

inline HeadlessGl& SharedGl() {
    static HeadlessGl gl(64, 64);
    return gl;
}

// Whether two channels differ by at most a few levels: ES and desktop core round differently.
inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.R, b.R) && close(a.G, b.G) && close(a.B, b.B) && close(a.A, b.A);
}

}  // namespace Ombrel::Engine::Testing
