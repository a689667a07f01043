// One headless GL context per test process, opened on first use.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/gl/headless_gl.h"

namespace Ombrel::Engine::Testing {

inline std::optional<HeadlessGl>& SharedGlSlot() {
    static std::optional<HeadlessGl> gl;
    return gl;
}

// The process's shared context, opened on first use and current whenever this returns: a test that
// opened (and closed) a context of its own leaves the next test no context at all, so the shared
// one is made current again.
inline HeadlessGl& SharedGl() {
    std::optional<HeadlessGl>& gl = SharedGlSlot();
    if (!gl) gl.emplace(64, 64);
    if (GlContext::Current() != &gl->Context() || !Gl::Loaded()) gl->Context().MakeCurrent();
    return *gl;
}

// Closes the shared context, for a test that must start with no context at all, as a fresh process
// does; the next SharedGl() opens it again.
inline void CloseSharedGl() {
    SharedGlSlot().reset();
}

// Closes the shared context once the tests are over, before the process exits: with it go the
// threads of Mesa's software renderer (llvmpipe keeps about thirty), which LeakSanitizer's exit scan
// otherwise walks while they still run, and now and then crashed in.
class CloseSharedGlAtEnd : public ::testing::Environment {
    void TearDown() override { CloseSharedGl(); }
};
inline ::testing::Environment* const SharedGlClosedAtEnd =
    ::testing::AddGlobalTestEnvironment(new CloseSharedGlAtEnd);

// Whether two channels differ by at most a few levels: ES and desktop core round differently.
inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.R, b.R) && close(a.G, b.G) && close(a.B, b.B) && close(a.A, b.A);
}

}  // namespace Ombrel::Engine::Testing
