#include "engine/video/video_clip.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cmath>

namespace Ombrel::Engine {

std::shared_ptr<const VideoClip> VideoClip::Load(const std::string& path) {
    auto clip = std::make_shared<VideoClip>();
    clip->Path = path;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return clip;
    struct Closer {
        AVFormatContext*& Format;
        ~Closer() { avformat_close_input(&Format); }
    } closer{format};
    if (avformat_find_stream_info(format, nullptr) < 0) return clip;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return clip;
    const AVStream* stream = format->streams[index];
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    double length = 0;
    if (format->duration > 0) length = format->duration / double(AV_TIME_BASE);
    else if (stream->duration > 0) length = stream->duration * av_q2d(stream->time_base);
    clip->Width = stream->codecpar->width;
    clip->Height = stream->codecpar->height;
    clip->Length = length;
    clip->FrameRate = fps;
    // Counted as the decoder counts it: WebM stores no frame count.
    clip->FrameCount = static_cast<std::uint64_t>(std::llround(length * fps));
    return clip;
}

}  // namespace Ombrel::Engine
