#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ombrel::Engine {

// One decoded picture: RGBA, 8 bits a channel, rows bottom first (as a texture takes them), no padding.
struct VideoFrame {
    std::int64_t Index = -1;  // frame number in the clip
    double Time = 0;          // seconds from the clip's start
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Plays a video clip (any file libavformat opens; the game's are VP9 in WebM) on the game's clock.
// Opening and decoding run on a worker thread that keeps a few frames ahead; the owner calls Update once a
// frame on its own thread, which only swaps finished pictures in, so a frame never waits on the codec.
// Every other call is for that same thread too.
class VideoDecoder {
  public:
    // A decoder with no clip open.
    VideoDecoder();
    virtual ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Sets the clip's file; stops and forgets the previous clip. An empty path is no clip.
    void SetClip(const std::string& path);
    const std::string& Clip() const { return _path; }

    // Whether play goes round from the end to the start instead of stopping on the last frame.
    void SetLooping(bool looping);
    bool IsLooping() const { return _looping; }

    // Starts opening the clip in the background; IsPrepared turns true on the Update after it is open.
    void Prepare();
    bool IsPrepared() const { return _prepared; }

    // Starts (preparing first if needed), resumes after Pause, or starts again from the beginning after
    // Stop or the end. The clock waits for the first picture, so a slow start skips nothing.
    void Play();
    // Holds the picture and the clock where they are (preparing first if needed).
    void Pause();
    // Ends play and shows nothing (Frame −1); the clip stays open, so the next Play starts at once.
    void Stop();
    // Playing counts from Play (also while the clip is still being opened) until Pause, Stop or the end.
    bool IsPlaying() const;
    bool IsPaused() const;

    // Moves play to `seconds` (clamped into the clip); the picture at that time is shown as soon as it is
    // decoded, also while paused.
    void Seek(double seconds);
    // Moves play to frame `frame`.
    void SeekFrame(std::int64_t frame);

    // Advances the clock by `deltaSeconds` while playing, takes the decoded picture due by then and raises
    // ErrorReceived for a failure the worker met. Returns true when a new picture is shown.
    bool Update(double deltaSeconds);

    // The index of the picture shown: −1 when stopped or before the first picture.
    std::int64_t Frame() const;
    // The clip's frame count, length in seconds, frame rate and picture size: 0 until prepared.
    std::uint64_t FrameCount() const { return _frameCount; }
    double Length() const { return _length; }
    double FrameRate() const { return _frameRate; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Seconds into the clip of the play position.
    double Time() const;
    // The picture shown, or nullptr when there is none (stopped, not yet decoded).
    const VideoFrame* Picture() const;

    // Called on the owner's thread, from Update, when the clip cannot be opened or decoded; the decoder has
    // stopped by then and forgotten that it was prepared.
    std::function<void(const std::string& message)> ErrorReceived;

  protected:
    // Called at the end of each Update of an open clip; `newPicture` says whether a new picture is shown.
    virtual void Updated(bool newPicture) { (void)newPicture; }

  private:
    enum class State { Stopped, Playing, Paused, Ended };
    struct Worker;

    void EnsureWorker();
    void Restart(double seconds);
    void TakeInfo();
    void Fail(const std::string& message);

    std::string _path;
    bool _looping = false;
    bool _prepared = false;
    State _state = State::Stopped;
    // Play and pause wait for the worker to open the clip; this is what was asked.
    State _wanted = State::Stopped;
    // A seek or start waits for its first picture; until then the clock stands.
    bool _awaiting = false;
    bool _hasPicture = false;
    // The clock in the worker's timeline: seconds since the last seek, counting every loop.
    double _clock = 0;
    std::uint64_t _generation = 0;
    std::uint64_t _frameCount = 0;
    double _length = 0, _frameRate = 0;
    int _width = 0, _height = 0;
    double _pictureTimeline = 0;
    std::optional<std::int64_t> _pendingFrame;
    VideoFrame _picture;
    std::unique_ptr<Worker> _worker;
};

}  // namespace Ombrel::Engine
