/*
 * Builds the curve as rows of five vertices joined by triangles. PopulateMesh remembers the shape
 * it drew, and LookChanged compares the current fields with it, so a field written directly is
 * noticed as well as a call to Set.
 */
#include "game/screens/ui_curve.h"

#include <algorithm>

namespace Ombrel::Game {

namespace {
// Coinciding points give a zero vector instead of a division by zero.
Engine::Vector2 Normalised(Engine::Vector2 v) {
    const float length = v.Length();
    return length > 0 ? v / length : Engine::Vector2{};
}
}  // namespace

void UiCurve::Set(Engine::Vector2 a, Engine::Vector2 b, float bow) {
    A = a;
    B = b;
    const Engine::Vector2 d = b - a;
    // From (0, 0) to (10, 0) with bow 0.2 the control point is (5, 2); the curve itself passes
    // through (5, 1) halfway.
    Control = (a + b) / 2 + Normalised({-d.y, d.x}) * d.Length() * bow;
    SetVerticesDirty();
}

Engine::Vector2 UiCurve::Point(float t) const {
    const float u = 1 - t;
    return A * (u * u) + Control * (2 * t * u) + B * (t * t);
}

bool UiCurve::LookChanged(const Engine::UiBuildContext&) {
    return !(Current() == _built);
}

void UiCurve::PopulateMesh(Engine::UiMesh& mesh, const Engine::Rect&, const Engine::UiBuildContext&) {
    mesh.Clear();
    _built = Current();
    const int n = std::max(Segments, 4);
    const Engine::Colour c = Colour;
    const float w = std::clamp(CoreBlend, 0.0f, 1.0f);
    const float half = Thickness / 2;
    const Engine::Colour core{c.r + (1 - c.r) * w, c.g + (1 - c.g) * w, c.b + (1 - c.b) * w,
                              std::min(c.a * 1.6f, 1.0f)};
    const float offsets[5] = {-half, -half * CoreShare, 0, half * CoreShare, half};
    const Engine::Colour colours[5] = {c.WithAlpha(0), c, core, c, c.WithAlpha(0)};
    const float step = 1.0f / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        const float l = static_cast<float>(i) * step;
        // The direction comes from the neighbouring points on both sides; clamping makes it
        // one-sided at the two ends.
        const Engine::Vector2 tangent = Point(std::min(l + step, 1.0f)) - Point(std::max(l - step, 0.0f));
        const Engine::Vector2 normal = Normalised({-tangent.y, tangent.x});
        const Engine::Vector2 at = Point(l);
        for (int lane = 0; lane < 5; ++lane) mesh.Add(at + normal * offsets[lane], colours[lane], {0, 0});
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i starts at vertex 5 * i, so the vertices must be added row by row, lane by
            // lane.
            const auto p = static_cast<std::uint32_t>(5 * (i - 1) + j);
            const auto q = static_cast<std::uint32_t>(5 * i + j);
            mesh.Triangle(p, p + 1, q);
            mesh.Triangle(p + 1, q + 1, q);
        }
    }
}

}  // namespace Ombrel::Game
