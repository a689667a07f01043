/*
 * Converts RGBA canvases to YUV, encodes them as VP9 and muxes the packets into a WebM file with
 * the FFmpeg libraries. The constructor opens the encoder and the file and writes the header, Add
 * encodes one picture, and Finish flushes what is left and writes the trailer. They share one
 * State, whose single picture and packet are reused from frame to frame. The destructor releases
 * the handles without finishing the clip, so Finish has to follow the last Add.
 */
#include "tools/bake/webm_writer.h"

#include "engine/video/av_handles.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <stdexcept>
#include <string>

namespace Ombrel::Bake {

namespace {

// FFmpeg reports failure as a negative number; zero and positive results both count as success.
void Check(int result, const std::string& what) {
    if (result >= 0) return;
    throw std::runtime_error(what + ": " + Engine::Av::ErrorText(result));
}

}  // namespace

struct WebmWriter::State {
    std::filesystem::path Path;
    int Width, Height;
    Engine::Av::OutputPtr Format;
    Engine::Av::CodecPtr Codec;
    Engine::Av::FramePtr Picture;
    Engine::Av::PacketPtr Packet;
    Engine::Av::ScalePtr Scale;
    // Owned by Format and freed with it, hence a plain pointer.
    AVStream* Stream = nullptr;
    // Timestamp of the next frame, counted in frames: at 25 frames per second, frame 50 is shown
    // at 2 s.
    std::int64_t Next = 0;
    bool Finished = false;

    // Sends one frame (or the flush, for nullptr) and writes every packet that comes out.
    void Encode(AVFrame* frame) {
        Check(avcodec_send_frame(Codec.get(), frame), "encoding " + Path.string());
        for (;;) {
            const int got = avcodec_receive_packet(Codec.get(), Packet.get());
            // Both are normal ends, so they are tested before Check: the encoder wants another
            // frame, or the flush has run dry.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            Check(got, "encoding " + Path.string());
            // Without a duration the last frame has no length in the file and the clip reads short.
            Packet->duration = 1;
            // The encoder counts in frames but WebM in milliseconds, so at 25 frames per second
            // timestamp 3 becomes 120 and the duration 1 becomes 40.
            av_packet_rescale_ts(Packet.get(), Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next receive.
            Check(av_interleaved_write_frame(Format.get(), Packet.get()), "writing " + Path.string());
        }
    }
};

WebmWriter::WebmWriter(const std::filesystem::path& path, int width, int height, int framesPerSecond)
    : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.Path = path;
    s.Width = width;
    s.Height = height;
    av_log_set_level(AV_LOG_ERROR);

    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, "webm", path.c_str()), "making " + path.string());
    s.Format.reset(format);
    s.Format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
    if (!vp9) throw std::runtime_error("this libavcodec has no libvpx-vp9 encoder");
    s.Codec.reset(avcodec_alloc_context3(vp9));
    s.Codec->width = width;
    s.Codec->height = height;
    s.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s.Codec->time_base = {1, framesPerSecond};
    s.Codec->framerate = {framesPerSecond, 1};
    // A key frame every second keeps a seek to at most one second of decoding.
    s.Codec->gop_size = framesPerSecond;
    // With no target rate, the crf below alone sets the quality; a rate here would act as a cap on
    // it.
    s.Codec->bit_rate = 0;
    s.Codec->thread_count = 1;
    s.Codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Has to be set before the encoder is opened, since opening it produces the global header.
    if (s.Format->oformat->flags & AVFMT_GLOBALHEADER) s.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "crf", "30", 0);
    av_dict_set(&options, "lag-in-frames", "0", 0);
    const int opened = avcodec_open2(s.Codec.get(), vp9, &options);
    // Freed before the result is checked, so that a throw does not leak the options.
    av_dict_free(&options);
    Check(opened, "opening the VP9 encoder");

    s.Stream = avformat_new_stream(s.Format.get(), nullptr);
    if (!s.Stream) throw std::runtime_error("making the video stream of " + path.string());
    // Only a request: writing the header may replace it, which is why Encode reads the stream's
    // time base afresh.
    s.Stream->time_base = s.Codec->time_base;
    s.Stream->avg_frame_rate = s.Codec->framerate;
    Check(avcodec_parameters_from_context(s.Stream->codecpar, s.Codec.get()), "describing " + path.string());
    Check(avio_open(&s.Format->pb, path.c_str(), AVIO_FLAG_WRITE), "opening " + path.string());
    Check(avformat_write_header(s.Format.get(), nullptr), "writing the header of " + path.string());

    s.Picture.reset(av_frame_alloc());
    s.Picture->format = AV_PIX_FMT_YUV420P;
    s.Picture->width = width;
    s.Picture->height = height;
    Check(av_frame_get_buffer(s.Picture.get(), 0), "allocating a frame");
    s.Packet.reset(av_packet_alloc());
    s.Scale.reset(sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!s.Scale) throw std::runtime_error("no RGBA to YUV conversion");
}

WebmWriter::~WebmWriter() = default;

void WebmWriter::Add(const Canvas& frame) {
    State& s = *_state;
    if (frame.Width() != s.Width || frame.Height() != s.Height)
        throw std::invalid_argument("frame size differs from the clip's: " + s.Path.string());
    const auto rgba = frame.Bytes();
    const std::uint8_t* source[1] = {rgba.data()};
    const int stride[1] = {s.Width * 4};
    // The encoder may still hold a reference to the last picture's buffer; this swaps in a new one
    // then, so the conversion cannot overwrite a frame in use.
    Check(av_frame_make_writable(s.Picture.get()), "reusing a frame");
    sws_scale(s.Scale.get(), source, stride, 0, s.Height, s.Picture->data, s.Picture->linesize);
    s.Picture->pts = s.Next++;
    s.Encode(s.Picture.get());
}

void WebmWriter::Finish() {
    State& s = *_state;
    if (s.Finished) return;
    // Set before the flush, so a call after a failed Finish returns at once instead of flushing
    // again.
    s.Finished = true;
    // The null frame starts the drain; from then on the encoder refuses frames, and a later Add
    // throws.
    s.Encode(nullptr);
    Check(av_write_trailer(s.Format.get()), "finishing " + s.Path.string());
}

}  // namespace Ombrel::Bake
