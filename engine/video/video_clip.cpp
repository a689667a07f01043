/*
 * Reads a clip's size, length, rate and frame count through an AvInput that lives only for the
 * call, so the file is closed again before the clip is returned.
 */
#include "engine/video/video_clip.h"

extern "C" {
#include <libavutil/log.h>
}

#include "engine/video/av_input.h"

namespace Ombrel::Engine {

Shared<VideoClip> VideoClip::Load(const std::string& path) {
    auto clip = std::make_shared<VideoClip>();
    clip->Path = path;
    // Applies to libav in the whole process, not only to this call.
    av_log_set_level(AV_LOG_QUIET);
    AvInput input(path);
    const AVStream* const found = input.OpenVideo();
    if (!found) return clip;
    const AVStream& stream = *found;
    const Av::Timing timing = Av::TimingOf(*input.Format(), stream);
    clip->Width = stream.codecpar->width;
    clip->Height = stream.codecpar->height;
    clip->Length = timing.Length;
    clip->FrameRate = timing.FrameRate;
    clip->FrameCount = timing.FrameCount;
    return clip;
}

}  // namespace Ombrel::Engine
