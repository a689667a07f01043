/*
 * Plays a clip on the caller's clock while a worker thread decodes ahead. The worker queues
 * converted pictures in Ready; Update, on the owner's thread, advances the clock, takes the
 * pictures that are due and hands their pixel buffers back through Spare. Seeks raise a generation
 * number, so pictures decoded for an earlier position are recognised and dropped. Play and Pause
 * asked for before the file is open wait in _wanted until Update finds it ready.
 */
#include "engine/video/video_decoder.h"

#include "engine/video/av_input.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace Ombrel::Engine {

namespace {

// Frames decoded ahead of the clock: enough to ride out a slow decode, few enough to stay small.
constexpr std::size_t Ahead = 3;
constexpr std::uint64_t NoGeneration = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// One open clip and its decoding thread. Member order matters: Input is built from Path, so Path
// comes first, and the thread starts in the constructor's body, when the fields it uses exist.
struct VideoDecoder::Worker {
    struct Queued {
        std::uint64_t Generation;
        double Timeline;  // seconds since the seek that made it, counting loops
        VideoFrame Frame;
    };

    explicit Worker(std::string path, bool looping) : Path(std::move(path)), Looping(looping), Input(Path) {
        Thread = std::thread([this] { Run(); });
    }
    // Quit is set under Lock so the worker cannot miss the wake between testing its condition and
    // sleeping. The join waits for a decode or seek in progress, so dropping a worker can hold up
    // the owner's thread.
    ~Worker() {
        {
            std::lock_guard lock(Lock);
            Quit = true;
        }
        Wake.notify_all();
        Thread.join();
    }

    const std::string Path;

    // Shared with the owner's thread, under Lock.
    std::mutex Lock;
    std::condition_variable Wake;
    bool Quit = false;
    bool Looping;
    std::uint64_t Generation = 0;
    bool SeekPending = false;
    double SeekTo = 0;
    std::deque<Queued> Ready;
    std::vector<std::vector<std::uint8_t>> Spare;
    bool Opened = false;
    std::string Error;                             // set once, when the worker gives up
    std::uint64_t EndedGeneration = NoGeneration;  // the last frame of this generation is queued
    std::uint64_t FrameCount = 0;
    double Length = 0, Rate = 0;
    int Width = 0, Height = 0;

    // The worker's own state.
    AvInput Input;  // opened here, on the owner's thread; read on the worker's
    AVFormatContext* Format = nullptr;
    Av::CodecPtr Codec;
    Av::FramePtr Decoded;
    Av::PacketPtr Packet;
    Av::ScalePtr Scale;
    AVStream* Stream = nullptr;
    bool Draining = false;

    std::thread Thread;

    void Run() {
        const std::string failure = Open();
        if (!failure.empty()) return GiveUp(failure);
        std::uint64_t generation = 0;
        double discardBefore = 0;
        int loops = 0;
        std::int64_t lastIndex = -1;  // the latest picture decoded
        for (;;) {
            {
                std::unique_lock lock(Lock);
                Wake.wait(lock, [&] {
                    return Quit || SeekPending || (Ready.size() < Ahead && EndedGeneration != generation);
                });
                if (Quit) return;
                // Position and generation are read together, so seeks in quick succession collapse
                // into the last one. Lock is let go before the file is touched, so Update need not
                // wait for that.
                if (SeekPending) {
                    SeekPending = false;
                    generation = Generation;
                    discardBefore = SeekTo;
                    loops = 0;
                    lock.unlock();
                    if (const std::string error = SeekToTime(discardBefore); !error.empty())
                        return GiveUp(error);
                    continue;
                }
            }
            const int got = DecodeNext();
            if (got == AVERROR_EOF) {
                // A file cut short ends before the pictures its header counts: refused, not played in part.
                if (lastIndex + 1 < static_cast<std::int64_t>(FrameCount))
                    return GiveUp("cannot decode " + Path + ": it ends at picture " +
                                  std::to_string(lastIndex + 1) + " of " + std::to_string(FrameCount));
                std::unique_lock lock(Lock);
                if (!Looping) {
                    EndedGeneration = generation;
                    continue;
                }
                lock.unlock();
                // The generation stays the same over a loop; the loop count shifts the timeline
                // instead, so pictures queued before the wrap remain valid.
                if (const std::string error = SeekToTime(0); !error.empty()) return GiveUp(error);
                ++loops;
                // Otherwise a clip sought to 5 s would lose its first 5 s in the next pass too.
                discardBefore = 0;
                continue;
            }
            if (got < 0) return GiveUp("cannot decode " + Path + ": " + Av::ErrorText(got));
            // Timestamps in WebM are whole milliseconds: time pictures by their number instead, so that
            // frame k is due at exactly k / rate.
            const std::int64_t index = std::llround(PictureTime() * Rate);
            // At 30 a second a picture stamped 67 ms gives 0.067 * 30 = 2.01, number 2. The
            // maximum is kept across seeks and loops for the check at the end of the file.
            lastIndex = std::max(lastIndex, index);
            // Keep the picture whose span holds the seek target; drop the ones before it.
            if ((index + 1) / Rate <= discardBefore + 1e-9) continue;
            // At 25 a second, a seek to 1.0 drops picture 24, which ends at 25 / 25, and keeps 25.
            // In the second pass of a 2 s clip, picture 10 is due at 1 * 2 + 10 / 25 = 2.4.
            Deliver(generation, loops * Length + index / Rate, index);
        }
    }

    std::string Open() {
        Stream = Input.OpenVideo();
        if (!Stream) return Input.Error();
        Format = Input.Format();
        const AVCodec* codec = avcodec_find_decoder(Stream->codecpar->codec_id);
        if (!codec) return "no decoder for " + Path;
        Codec.reset(avcodec_alloc_context3(codec));
        if (const int r = avcodec_parameters_to_context(Codec.get(), Stream->codecpar); r < 0)
            return "cannot read " + Path + ": " + Av::ErrorText(r);
        Codec->thread_count = 1;
        if (const int r = avcodec_open2(Codec.get(), codec, nullptr); r < 0)
            return "cannot decode " + Path + ": " + Av::ErrorText(r);
        if (Codec->width <= 0 || Codec->height <= 0) return Path + " has no picture size";
        Decoded.reset(av_frame_alloc());
        Packet.reset(av_packet_alloc());

        const Av::Timing timing = Av::TimingOf(*Format, *Stream);
        if (timing.FrameRate <= 0) return Path + " has no frame rate";
        // Published in one go, so an owner that sees Opened sees the rest as well. The worker
        // later reads these without Lock, as nothing else writes them.
        std::lock_guard lock(Lock);
        Rate = timing.FrameRate;
        Length = timing.Length;
        FrameCount = timing.FrameCount;
        Width = Codec->width;
        Height = Codec->height;
        Opened = true;
        return {};
    }

    // Leaves the message for TakeInfo, which drops this worker. The caller must not hold Lock, as
    // the mutex is not recursive.
    void GiveUp(const std::string& message) {
        std::lock_guard lock(Lock);
        Error = message;
    }

    // With a time base of 1/1000, 2.5 s becomes 2500 units past the stream's start. The backward
    // flag asks for a key frame at or before that, and Run discards the pictures before the
    // target.
    std::string SeekToTime(double seconds) {
        const auto target = static_cast<std::int64_t>(seconds / av_q2d(Stream->time_base));
        const std::int64_t start = Stream->start_time == AV_NOPTS_VALUE ? 0 : Stream->start_time;
        if (const int r = av_seek_frame(Format, Stream->index, start + target, AVSEEK_FLAG_BACKWARD); r < 0)
            return "cannot seek in " + Path + ": " + Av::ErrorText(r);
        // Drops pictures held from the old position and lets a drained codec take packets again,
        // hence Draining is cleared with it.
        avcodec_flush_buffers(Codec.get());
        Draining = false;
        return {};
    }

    // The next picture into Decoded: 0, AVERROR_EOF at the end, or another negative code on a failure.
    int DecodeNext() {
        for (;;) {
            const int received = avcodec_receive_frame(Codec.get(), Decoded.get());
            if (received == 0 || received == AVERROR_EOF) return received;
            if (received != AVERROR(EAGAIN)) return received;
            const int read = av_read_frame(Format, Packet.get());
            if (read == AVERROR_EOF) {
                // At the end of the file a null packet makes the codec give out the pictures it
                // still holds; Draining keeps it from being sent twice.
                if (Draining) return AVERROR_EOF;
                Draining = true;
                avcodec_send_packet(Codec.get(), nullptr);
                continue;
            }
            if (read < 0) return read;
            if (Packet->stream_index == Stream->index) {
                const int sent = avcodec_send_packet(Codec.get(), Packet.get());
                av_packet_unref(Packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN)) return sent;
            } else {
                av_packet_unref(Packet.get());
            }
        }
    }

    // Seconds from the stream's own start, the offset SeekToTime adds back. A picture without a
    // timestamp counts as time 0.
    double PictureTime() const {
        std::int64_t pts = Decoded->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = Decoded->pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        if (Stream->start_time != AV_NOPTS_VALUE) pts -= Stream->start_time;
        return pts * av_q2d(Stream->time_base);
    }

    void Deliver(std::uint64_t generation, double timeline, std::int64_t index) {
        const int w = Decoded->width, h = Decoded->height;
        std::vector<std::uint8_t> pixels;
        {
            std::lock_guard lock(Lock);
            if (!Spare.empty()) {
                pixels = std::move(Spare.back());
                Spare.pop_back();
            }
        }
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        // The call returns the same context when size and format are unchanged, or frees it and
        // makes another, so ownership is released to it and taken back.
        Scale.reset(sws_getCachedContext(Scale.release(), w, h, static_cast<AVPixelFormat>(Decoded->format),
                                         w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!Scale) return GiveUp("cannot convert the pictures of " + Path);
        // Written from the last row up, so the picture is already in a texture's order.
        std::uint8_t* const rows[1] = {pixels.data() + static_cast<std::size_t>(h - 1) * w * 4};
        // For a 4 x 3 picture the stride is -16 and the rows go to bytes 32, 16 and 0.
        const int stride[1] = {-w * 4};
        sws_scale(Scale.get(), Decoded->data, Decoded->linesize, 0, h, rows, stride);
        VideoFrame frame{index, index / Rate, w, h, std::move(pixels)};
        std::lock_guard lock(Lock);
        // A seek may have come in during the decode; the picture is then stale and only its buffer
        // is kept.
        if (generation != Generation) {
            Spare.push_back(std::move(frame.Pixels));
            return;
        }
        Ready.push_back({generation, timeline, std::move(frame)});
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// The same path again changes nothing, even after a failure. Otherwise the old worker is joined
// first, and the new file stays unopened until something calls EnsureWorker.
void VideoDecoder::SetClip(const std::string& path) {
    if (path == _path) return;
    _worker.reset();
    _path = path;
    _prepared = false;
    _state = _wanted = State::Stopped;
    _awaiting = _hasPicture = false;
    _pendingFrame.reset();
    _clock = 0;
    _generation = 0;
    _frameCount = 0;
    _length = _frameRate = 0;
    _width = _height = 0;
}

void VideoDecoder::SetLooping(bool looping) {
    _looping = looping;
    if (!_worker) return;
    std::lock_guard lock(_worker->Lock);
    _worker->Looping = looping;
}

// A new worker counts generations from 0, so the owner's number goes back with it. A failure
// leaves the path in place, so the next call opens the file anew.
void VideoDecoder::EnsureWorker() {
    if (_worker || _path.empty()) return;
    av_log_set_level(AV_LOG_QUIET);
    _generation = 0;
    _clock = 0;
    _awaiting = true;
    _worker = std::make_unique<Worker>(_path, _looping);
}

void VideoDecoder::Prepare() {
    EnsureWorker();
}

// Raising the generation makes the pictures already queued stale at once. Until one of the new
// generation arrives, _awaiting holds the clock.
void VideoDecoder::Restart(double seconds) {
    _clock = seconds;
    _awaiting = true;
    if (!_worker) return;
    ++_generation;
    {
        std::lock_guard lock(_worker->Lock);
        _worker->Generation = _generation;
        _worker->SeekPending = true;
        _worker->SeekTo = seconds;
    }
    _worker->Wake.notify_all();
}

void VideoDecoder::Play() {
    if (_path.empty()) return;
    EnsureWorker();
    if (_state == State::Ended) Restart(0);
    if (_state != State::Paused) _awaiting = true;
    if (_prepared)
        _state = State::Playing;
    else
        _wanted = State::Playing;
}

void VideoDecoder::Pause() {
    if (_path.empty()) return;
    EnsureWorker();
    if (_state == State::Stopped) _awaiting = true;
    if (_prepared)
        _state = State::Paused;
    else
        _wanted = State::Paused;
}

void VideoDecoder::Stop() {
    _state = _wanted = State::Stopped;
    _hasPicture = false;
    // Rewind now, so the first picture is ready when play starts again.
    if (_worker) Restart(0);
}

void VideoDecoder::Seek(double seconds) {
    // A newer seek replaces a frame seek still waiting. For 2 s at 25 a second the limit is 2 -
    // 0.02 = 1.98, inside picture 49.
    _pendingFrame.reset();
    // No later than the middle of the last frame, so a seek always lands on a picture.
    if (_length > 0 && _frameRate > 0) seconds = std::min(seconds, std::max(_length - 0.5 / _frameRate, 0.0));
    Restart(std::max(seconds, 0.0));
    if (_state == State::Ended) _state = State::Paused;
}

void VideoDecoder::SeekFrame(std::int64_t frame) {
    // Before the clip is open its rate is unknown: the seek waits for it.
    if (_frameRate <= 0) {
        _pendingFrame = frame;
        EnsureWorker();
        return;
    }
    // The middle of the frame, safe from the millisecond rounding of the file's timestamps.
    Seek((frame + 0.5) / _frameRate);
}

// Copies under Lock and acts after releasing it: Fail destroys the worker and SeekFrame leads to
// Restart, and both take the same mutex.
void VideoDecoder::TakeInfo() {
    std::string error;
    {
        std::lock_guard lock(_worker->Lock);
        error = _worker->Error;
        if (error.empty() && _worker->Opened && !_prepared) {
            _prepared = true;
            _frameCount = _worker->FrameCount;
            _length = _worker->Length;
            _frameRate = _worker->Rate;
            _width = _worker->Width;
            _height = _worker->Height;
        }
    }
    if (!error.empty()) return Fail(error);
    if (_prepared && _pendingFrame) {
        SeekFrame(*_pendingFrame);
        _pendingFrame.reset();
    }
    if (_prepared && _wanted != State::Stopped) {
        _state = _wanted;
        _wanted = State::Stopped;
    }
}

void VideoDecoder::Fail(const std::string& message) {
    _worker.reset();
    _prepared = false;
    _state = _wanted = State::Stopped;
    _awaiting = _hasPicture = false;
    _pendingFrame.reset();
    if (ErrorReceived) ErrorReceived(message);
}

bool VideoDecoder::Update(double deltaSeconds) {
    if (!_worker) return false;
    TakeInfo();
    if (!_worker || !_prepared) return false;
    // The clock stands still while a picture is awaited, so a slow open or seek skips nothing.
    if (_state == State::Playing && !_awaiting) _clock += std::max(deltaSeconds, 0.0);
    bool shown = false, ended = false;
    {
        std::lock_guard lock(_worker->Lock);
        auto& ready = _worker->Ready;
        auto recycle = [&](std::vector<std::uint8_t>&& pixels) {
            if (!pixels.empty()) _worker->Spare.push_back(std::move(pixels));
        };
        // Late updates catch up here: at 25 a second, a clock moving from 0 to 0.1 takes pictures
        // 1 and 2 and keeps only 2.
        while (!ready.empty()) {
            auto& next = ready.front();
            if (next.Generation != _generation) {
                recycle(std::move(next.Frame.Pixels));
                ready.pop_front();
                continue;
            }
            const bool due = _state == State::Playing && next.Timeline <= _clock + 1e-9;
            const bool first = _awaiting && _state != State::Stopped;
            if (!due && !first) break;
            // The clock snaps to the picture delivered: a seek to 1.01 at 25 a second shows
            // picture 25 and goes on from 1.0.
            if (first) {
                _clock = next.Timeline;
                _awaiting = false;
            }
            recycle(std::move(_picture.Pixels));
            _picture = std::move(next.Frame);
            _pictureTimeline = next.Timeline;
            _hasPicture = shown = true;
            ready.pop_front();
        }
        // Both tests are needed, as the worker marks the end while pictures may still be queued.
        // At 25 a second, a last picture due at 1.96 ends the clip at 2.0.
        ended = ready.empty() && _worker->EndedGeneration == _generation;
    }
    _worker->Wake.notify_all();
    // A clip that does not loop ends once its last picture has had its time on screen.
    if (_state == State::Playing && ended && !_awaiting && _clock >= _pictureTimeline + 1 / _frameRate - 1e-9)
        _state = State::Ended;
    Updated(shown);
    return shown;
}

bool VideoDecoder::IsPlaying() const {
    return _state == State::Playing || (_worker && !_prepared && _wanted == State::Playing);
}

bool VideoDecoder::IsPaused() const {
    return _state == State::Paused || (_worker && !_prepared && _wanted == State::Paused);
}

std::int64_t VideoDecoder::Frame() const {
    return _state != State::Stopped && _hasPicture ? _picture.Index : -1;
}

// The clock runs on through loops: at 5 s in a 2 s clip this gives 1. Without looping it is
// capped, as the last step may overshoot.
double VideoDecoder::Time() const {
    if (_length <= 0) return _clock;
    return _looping ? std::fmod(_clock, _length) : std::min(_clock, _length);
}

// Points at the picture that Update overwrites when it shows the next one.
const VideoFrame* VideoDecoder::Picture() const {
    return Frame() >= 0 ? &_picture : nullptr;
}

}  // namespace Ombrel::Engine
