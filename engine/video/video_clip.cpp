#include "engine/video/video_clip.h"

extern "C" {
#include <libavutil/log.h>
}

#include "engine/video/av_input.h"

namespace Ombrel::Engine {

Shared<VideoClip> VideoClip::Load(const std::string& path) {
    auto clip = std::make_shared<VideoClip>();
    clip->Path = path;
    av_log_set_level(AV_LOG_QUIET);
    AvInput input(path);
    if (!input.ReadHeader()) return clip;
    AVFormatContext* const format = input.Format();
    if (avformat_find_stream_info(format, nullptr) < 0) return clip;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return clip;
    const AVStream& stream = *format->streams[index];
    const Av::Timing timing = Av::TimingOf(*format, stream);
    clip->Width = stream.codecpar->width;
    clip->Height = stream.codecpar->height;
    clip->Length = timing.Length;
    clip->FrameRate = timing.FrameRate;
    clip->FrameCount = timing.FrameCount;
    return clip;
}

}  // namespace Ombrel::Engine
