#pragma once

#include <future>
#include <memory>

namespace Ombrel::Engine {

struct AudioMixer;

// The game's sound output: SDL2_mixer on the system's audio device, 48 Hz stereo. One per process.
// Without a device (a phone muted by the system, a server) it logs one warning and stays silent: clips,
// sources and one-shots all keep working, only nothing is heard, and the game never fails for it.
class AudioDevice {
  public:
    // A device being opened on a worker thread (opening one can take a tenth of a second or more).
    class Opening {
      public:
        // Waits until the device is open (or known to be missing) and gives it.
        std::unique_ptr<AudioDevice> Wait();

      private:
        friend class AudioDevice;
        explicit Opening(std::future<std::shared_ptr<AudioMixer>> mixer) : _mixer(std::move(mixer)) {}
        std::future<std::shared_ptr<AudioMixer>> _mixer;
    };

    // Opens the audio device; a failure is logged and the game plays silent.
    AudioDevice();
    // Starts opening the device on a worker thread, for a caller with other work to do meanwhile.
    // Until Wait returns (or the Opening is destroyed, which waits too) no other thread may start or
    // stop an SDL subsystem, since SDL counts them unguarded.
    static Opening OpenInBackground();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Whether no device could be opened.
    bool IsSilent() const;

    // Shared with clips and sources, which keep the mixer open as long as one of them lives.
    const std::shared_ptr<AudioMixer>& Mixer() const { return _mixer; }

  private:
    explicit AudioDevice(std::shared_ptr<AudioMixer> mixer);

    std::shared_ptr<AudioMixer> _mixer;
};

}  // namespace Ombrel::Engine
