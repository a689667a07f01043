#pragma once

// Owning handles for the libav objects the decoder, the clip reader and the clip baker hold, libav's
// error text, and a stream's timing. Header-only, so a tool can use it without the rest of the engine.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Ombrel::Engine::Av {

// The release of each libav object, for the owning pointers below.
struct InputCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
// An output context owns the file it writes, when it has opened one.
struct OutputCloser {
    void operator()(AVFormatContext* format) const {
        if (format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleCloser {
    void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};

// Owning pointers for every libav object the engine opens.
using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using ScalePtr = std::unique_ptr<SwsContext, ScaleCloser>;

// libav's words for an error code.
inline std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A video stream's rate, length and frame count. WebM stores no frame count: it follows from the
// length and the rate, so every reader of a clip counts it the same way.
struct Timing {
    double FrameRate = 0;  // 0 when the file gives none
    double Length = 0;     // seconds
    std::uint64_t FrameCount = 0;
};

// A stream's rate, length and frame count as the player reports them.
inline Timing TimingOf(const AVFormatContext& format, const AVStream& stream) {
    AVRational rate = stream.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream.r_frame_rate;
    Timing timing;
    timing.FrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (format.duration > 0)
        timing.Length = format.duration / double(AV_TIME_BASE);
    else if (stream.duration > 0)
        timing.Length = stream.duration * av_q2d(stream.time_base);
    timing.FrameCount = static_cast<std::uint64_t>(std::llround(timing.Length * timing.FrameRate));
    return timing;
}

}  // namespace Ombrel::Engine::Av
