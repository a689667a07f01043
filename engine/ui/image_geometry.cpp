#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"

namespace Ombrel::Engine {

namespace {

// A point of the unit square [0, 1]^2 mapped into a rectangle.
Vector2 Place(const Rect& r, Vector2 unit) {
    return r.At(unit);
}

// Where a ray from the square's centre at `angle` (radians) leaves the unit square.
Vector2 Edge(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float reach = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * reach, 0.5f + s * reach};
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return Pi / 2;
        case FillOrigin::Left:
            return Pi;
        case FillOrigin::Bottom:
            break;
    }
    return -Pi / 2;
}

}  // namespace

void AddFilledQuad(UiMesh& mesh, const Rect& position, const Rect& uv, Colour colour,
                   const FillSettings& fill) {
    const float amount = std::clamp(fill.Amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        mesh.Quad(position, uv, colour);
        return;
    }
    if (fill.Method != FillMethod::Radial360) {
        // The shown part of the unit square, then the same part of the picture and of the rectangle.
        Rect part{0, 0, 1, 1};
        if (fill.Method == FillMethod::Horizontal) {
            part.width = amount;
            if (fill.Origin == FillOrigin::Right) part.x = 1 - amount;
        } else {
            part.height = amount;
            if (fill.Origin == FillOrigin::Top) part.y = 1 - amount;
        }
        mesh.Quad(Rect::MinMax(Place(position, part.Min()), Place(position, part.Max())),
                  Rect::MinMax(Place(uv, part.Min()), Place(uv, part.Max())), colour);
        return;
    }
    // A fan from the centre through the square's edge, with a vertex at every corner the sweep passes,
    // so the cut stays straight on the picture whatever the rectangle's aspect.
    const float start = StartAngle(fill.Origin);
    const float direction = fill.Clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * Pi;
    std::vector<float> angles{start};
    // Corners lie at 45 + 90k degrees: the first one ahead in the sweep's direction, then every quarter turn.
    const float quarter = Pi / 2;
    float ahead = std::fmod((Pi / 4 - start) * direction, quarter);
    if (ahead <= 1e-6f) ahead += quarter;
    for (float along = ahead; along < sweep - 1e-6f; along += quarter)
        angles.push_back(start + direction * along);
    angles.push_back(start + direction * sweep);

    const std::uint32_t centre = mesh.Add(Place(position, {0.5f, 0.5f}), colour, Place(uv, {0.5f, 0.5f}));
    std::uint32_t previous = 0;
    for (size_t k = 0; k < angles.size(); ++k) {
        const Vector2 unit = Edge(angles[k]);
        const std::uint32_t index = mesh.Add(Place(position, unit), colour, Place(uv, unit));
        if (k > 0) {
            // Counter-clockwise winding either way round.
            if (fill.Clockwise) {
                mesh.Triangle(centre, index, previous);
            } else {
                mesh.Triangle(centre, previous, index);
            }
        }
        previous = index;
    }
}

Rect FitPreservingAspect(const Rect& rect, Vector2 pictureSize, Vector2 pivot) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float pictureAspect = pictureSize.x / pictureSize.y;
    Rect fit = rect;
    if (rect.width / rect.height > pictureAspect) {
        fit.width = rect.height * pictureAspect;
        fit.x += (rect.width - fit.width) * pivot.x;
    } else {
        fit.height = rect.width / pictureAspect;
        fit.y += (rect.height - fit.height) * pivot.y;
    }
    return fit;
}

}  // namespace Ombrel::Engine
