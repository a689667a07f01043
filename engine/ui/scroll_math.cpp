/*
 * Holds the offset between 0 and the height that does not fit, and derives the position and the
 * glide from it.
 */
#include "engine/ui/scroll_math.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Engine {

float ScrollMotion::Range(float contentHeight, float viewHeight) {
    return std::max(0.0f, contentHeight - viewHeight);
}

void ScrollMotion::Clamp(float contentHeight, float viewHeight) {
    Offset = std::clamp(Offset, 0.0f, Range(contentHeight, viewHeight));
}

float ScrollMotion::Normalized(float contentHeight, float viewHeight) const {
    const float range = Range(contentHeight, viewHeight);
    // With nothing to scroll the division below would be by zero, so the position reads as the
    // top.
    if (range <= 0) return 1;
    return std::clamp(1.0f - Offset / range, 0.0f, 1.0f);
}

void ScrollMotion::SetNormalized(float position, float contentHeight, float viewHeight) {
    Offset = (1.0f - std::clamp(position, 0.0f, 1.0f)) * Range(contentHeight, viewHeight);
    Velocity = 0;
}

void ScrollMotion::Glide(float dt, float decelerationRate, float contentHeight, float viewHeight) {
    if (Velocity == 0 || dt <= 0) return;
    Offset += Velocity * dt;
    // The power of dt makes the decay independent of frame rate: at rate 0.25, two half-second
    // steps each halve the speed, as one full second quarters it.
    Velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    const float range = Range(contentHeight, viewHeight);
    if (Offset <= 0 || Offset >= range || std::fabs(Velocity) < 1) Velocity = 0;
    Clamp(contentHeight, viewHeight);
}

}  // namespace Ombrel::Engine
