#pragma once

#include <memory>

#include "engine/render/render_target.h"
#include "engine/video/video_decoder.h"

namespace Ombrel::Engine {

// A video decoder that shows its pictures in an off-screen render target: each new picture is uploaded
// into the target once, on the GL thread, in the decoder's Update. A target of another size than the clip
// gets the picture scaled to fit. A picture that came while no GL context was open goes into the target
// at the first Update with one.
class VideoPlayer : public VideoDecoder {
  public:
    VideoPlayer() = default;

    // The target the pictures go into (not owned); nullptr = none. A picture already decoded is shown in a
    // new target at once.
    void SetTargetTexture(RenderTarget* target);
    RenderTarget* TargetTexture() const { return _target; }

  protected:
    void Updated(bool newPicture) override;

  private:
    // Puts the picture into the target; false while there is no picture, target or context.
    bool Show();

    RenderTarget* _target = nullptr;
    // The picture has not reached the target yet.
    bool _unshown = false;
    // The picture at the clip's size, when the target's size differs.
    std::unique_ptr<RenderTarget> _staging;
};

}  // namespace Ombrel::Engine
