#pragma once

#include <chrono>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/music_stream.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Engine {

// Plays one clip on a channel of its own, with its own volume: a looping bed that can be paused, resumed
// and restarted, or a sound that plays once. It also fires one-shots that overlap each other and it.
// On a silent device every call works the same and IsPlaying follows the clip's length.
class AudioSource {
  public:
    // A source that plays through the device (silently when it is silent).
    explicit AudioSource(const AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The clip Play plays; setting another stops the one playing.
    void SetClip(Shared<AudioClip> clip);
    const Shared<AudioClip>& Clip() const { return _clip; }

    // Whether the clip plays again when it ends.
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }

    // 0..1 (clamped), applied at once, also to a clip that is sounding.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    // Plays the clip from its start, whatever it was doing.
    void Play();
    void Stop();
    // Pause holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Sounding: started, not paused, not stopped, and (unless looping) not yet at its end.
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

    // Plays `clip` once at Volume × volumeScale over whatever sounds already.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

  private:
    using Clock = std::chrono::steady_clock;
    std::shared_ptr<AudioMixer> _mixer;
    int _channel;
    Shared<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _started = false, _paused = false;
    // For a silent device: how long the clip has sounded, so that a clip played once still ends.
    Clock::time_point _resumedAt{};
    Clock::duration _heard{};
    // A streamed clip's decoder while it plays; its channel's effect reads it, and is removed before it goes.
    std::unique_ptr<MusicStream> _stream;
};

}  // namespace Ombrel::Engine
