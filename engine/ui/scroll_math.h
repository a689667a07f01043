// The vertical motion of a scroll view's content: how far it is scrolled, clamped to the content,
// the normalised position (1 at the top, 0 at the bottom), and the glide after a flick.
#pragma once

namespace Ombrel::Engine {

// A scroll view's motion: where the content is and how fast it moves.
struct ScrollMotion {
    // How far the content is moved up from resting with its top on the view's top, in UI units.
    float Offset = 0;
    // Units per second of the glide after a release.
    float Velocity = 0;

    // The largest offset: how much of the content does not fit; 0 when it all fits.
    static float Range(float contentHeight, float viewHeight);
    // Keeps the offset inside the content; content that fits rests at the top.
    void Clamp(float contentHeight, float viewHeight);
    // 1 with the content's top showing, 0 with its bottom showing; 1 when it all fits.
    float Normalized(float contentHeight, float viewHeight) const;
    // Scrolls to a normalised position (clamped to 0..1).
    void SetNormalized(float position, float contentHeight, float viewHeight);
    // One frame of glide: moves by the velocity, which decays to `decelerationRate` of itself per
    // second; stops at the content's ends and once slower than one unit per second.
    void Glide(float dt, float decelerationRate, float contentHeight, float viewHeight);
};

}  // namespace Ombrel::Engine
