#include "engine/video/video_clip.h"

extern "C" {
#include <libavutil/log.h>
}

#include "engine/video/av_handles.h"

namespace Ombrel::Engine {

std::shared_ptr<const VideoClip> VideoClip::Load(const std::string& path) {
    auto clip = std::make_shared<VideoClip>();
    clip->Path = path;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return clip;
    const Av::InputPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return clip;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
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
