#pragma once

#include <memory>

namespace Ombrel::Engine {

struct AudioMixer;

// The game's sound output: SDL2_mixer on the system's audio device, 48 Hz stereo. One per process.
// Without a device (a phone muted by the system, a server) it logs one warning and stays silent: clips,
// sources and one-shots all keep working, only nothing is heard, and the game never fails for it.
class AudioDevice {
  public:
    // Opens the audio device; a failure is logged and the game plays silent.
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Whether no device could be opened.
    bool IsSilent() const;

    // Shared with clips and sources, which keep the mixer open as long as one of them lives.
    const std::shared_ptr<AudioMixer>& Mixer() const { return _mixer; }

  private:
    std::shared_ptr<AudioMixer> _mixer;
};

}  // namespace Ombrel::Engine
