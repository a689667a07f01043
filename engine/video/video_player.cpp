/*
 * Puts the decoder's current picture into a render target: straight into its texture when the
 * sizes match, otherwise through a staging target and a scaling blit. Both a change of target and
 * the decoder's Updated call go through Show, and a failed attempt stays marked in _unshown, so
 * later Updated calls retry it without a new picture.
 */
#include "engine/video/video_player.h"

#include "engine/gl/gl_api.h"

namespace Ombrel::Engine {

void VideoPlayer::SetTargetTexture(RenderTarget* target) {
    _target = target;
    _unshown = !Show();
}

void VideoPlayer::Updated(bool newPicture) {
    if (newPicture || _unshown) _unshown = !Show();
}

bool VideoPlayer::Show() {
    const VideoFrame* picture = Picture();
    if (!_target || !picture) return false;
    // Straight from the decoder's rows into the texture's storage (which keeps them while there is no
    // context, so the first frame drawn has the picture).
    if (_target->Width() == picture->Width && _target->Height() == picture->Height) {
        _target->Texture()->UploadRows(picture->Width, picture->Height, picture->Pixels);
        return true;
    }
    if (!_target->Create()) return false;
    // Rebuilt only when the clip's size changes, so successive pictures reuse one staging target.
    if (!_staging || _staging->Width() != picture->Width || _staging->Height() != picture->Height)
        _staging = std::make_unique<RenderTarget>(picture->Width, picture->Height, "Video Staging");
    _staging->Texture()->UploadRows(picture->Width, picture->Height, picture->Pixels);
    // The blit needs its own bindings; the caller's are kept here and put back afterwards.
    GLint read = 0, draw = 0;
    Gl::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    Gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, _staging->Framebuffer());
    Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, _target->Framebuffer());
    Gl::BlitFramebuffer(0, 0, picture->Width, picture->Height, 0, 0, _target->Width(), _target->Height(),
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    return true;
}

}  // namespace Ombrel::Engine
