/*
 * Builds the ribbon from a list of timed points kept oldest first. Begin resets the clock and the
 * list, Push adds points at the newest end, and Tick advances the clock and drops points from the
 * oldest end. After Finish no more points are taken, and the trail switches itself off once the
 * last one has expired. PopulateMesh turns whatever points are left into a textured strip.
 */
#include "game/hud/mote_trail.h"

#include <algorithm>

namespace Ombrel::Game {

MoteTrail::MoteTrail() {
    // Reserved once so pushing points never allocates in flight.
    _points.reserve(64);
}

const Engine::Texture* MoteTrail::MainTexture(const Engine::UiBuildContext&) const {
    return Sprite ? Sprite->Texture().get() : nullptr;
}

// Clock and points are reset together: a point left from an earlier flight would carry a birth
// time of the old clock and break the age order Tick relies on.
void MoteTrail::Begin(Engine::Colour tint) {
    _now = 0;
    _points.clear();
    _tint = tint;
    _open = true;
    Colour = Engine::Colour::White();
    SetVerticesDirty();
}

// With a MinStep of 6, pushes at x = 0, 3, 5 and 8 leave 0, 5 and 8: 5 is still within 6 of 0 and
// replaces 3, while 8 is far enough to be added. A replaced point also gets a new birth time.
void MoteTrail::Push(Engine::Vector2 at, float width) {
    if (!_open) return;
    // The newest point slides with the mote until it is MinStep past the one before it.
    if (_points.size() >= 2 && (at - _points[_points.size() - 2].At).SqrLength() < MinStep * MinStep)
        _points.back() = {at, width, _now};
    else
        _points.push_back({at, width, _now});
    SetVerticesDirty();
}

// Birth times never fall along the list, so the expired points form its front and one search finds
// where they end. An empty trail that is still open stays enabled, as more points may come.
void MoteTrail::Tick(float dt) {
    _now += dt;
    const auto expired =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return _now - p.Born <= Life; });
    _points.erase(_points.begin(), expired);
    if (Done())
        SetEnabled(false);
    else
        SetVerticesDirty();
}

void MoteTrail::PopulateMesh(Engine::UiMesh& mesh, const Engine::Rect&, const Engine::UiBuildContext&) {
    mesh.Clear();
    const int n = static_cast<int>(_points.size());
    if (n < 2) return;
    const Engine::Rect uv = Sprite ? Sprite->Uv() : Engine::Rect{0, 0, 1, 1};
    const float uMin = uv.x, uMax = uv.x + uv.width, vMin = uv.y, vMax = uv.y + uv.height;
    const int last = n - 1;
    for (int i = 0; i < n; ++i) {
        const Point& p = _points[static_cast<size_t>(i)];
        // The direction runs from the previous point to the next, which smooths the corners; the
        // two ends have one neighbour and use themselves as the other.
        Engine::Vector2 direction = _points[static_cast<size_t>(std::min(i + 1, last))].At -
                                    _points[static_cast<size_t>(std::max(i - 1, 0))].At;
        // Neighbours at almost the same place give no direction, and the division below would be
        // by nearly zero.
        if (direction.SqrLength() < 0.0001f) direction = {1, 0};
        const Engine::Vector2 normal = Engine::Vector2{-direction.y, direction.x} / direction.Length();
        const float e = std::clamp((_now - p.Born) / std::max(Life, 0.01f), 0.0f, 1.0f);
        const float f = std::clamp(static_cast<float>(i) / static_cast<float>(last), 0.0f, 1.0f);
        const Engine::Colour colour{_tint.r, _tint.g, _tint.b, (1 - e) * _tint.a};
        // Half way through Life a point 20 wide reaches 5 to each side, at half the tint's alpha.
        const float half = (1 - e) * p.Width / 2;
        const float u = uMin + (uMax - uMin) * f;
        mesh.Add(p.At + normal * half, colour, {u, vMax});
        mesh.Add(p.At - normal * half, colour, {u, vMin});
    }
    // Point k owns vertices 2k and 2k + 1, one on each side. Each pair of neighbouring points
    // makes a quad of two triangles with the same winding: 0, 1, 2 and 1, 3, 2 for the first.
    for (int k = 0; k < last; ++k) {
        const auto b = static_cast<std::uint32_t>(2 * k);
        mesh.Triangle(b, b + 1, b + 2);
        mesh.Triangle(b + 1, b + 3, b + 2);
    }
}

}  // namespace Ombrel::Game
