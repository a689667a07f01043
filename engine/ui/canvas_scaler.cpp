/*
 * Derives one pixels-per-unit factor from the screen-to-reference ratios; CanvasSize divides by
 * that same factor, so size times scale gives the screen back.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Engine {

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (screenSize.x <= 0 || screenSize.y <= 0 || ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0)
        return 1.0f;
    if (Mode == ScreenMatchMode::Expand)
        return std::min(screenSize.x / ReferenceResolution.x, screenSize.y / ReferenceResolution.y);
    // Blending in log space keeps a portrait and a landscape screen of the same area at the same scale.
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screenSize.x / ReferenceResolution.x);
    const float byHeight = std::log2(screenSize.y / ReferenceResolution.y);
    // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 CanvasScaler::CanvasSize(Vector2 screenSize) const {
    return screenSize / ScaleFactor(screenSize);
}

std::optional<Vector2> ScreenPointToLocalPoint(const Affine2& localToScreen, Vector2 screenPoint) {
    const auto inverse = localToScreen.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(screenPoint);
}

}  // namespace Ombrel::Engine
