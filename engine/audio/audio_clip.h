#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace Ombrel::Engine {

// A sound held in memory in the device's format, ready to play at once; shared by the sources playing it.
class AudioClip {
  public:
    // Loads a WAV (or an Ogg Vorbis) file; logs a warning and gives nullptr when it cannot.
    static std::shared_ptr<AudioClip> Load(const AudioDevice& device, const std::string& path);
    // The same from a file's bytes; `name` names it in warnings.
    static std::shared_ptr<AudioClip> FromMemory(const AudioDevice& device,
                                                 std::span<const std::uint8_t> bytes,
                                                 const std::string& name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip's name, for messages.
    const std::string& Name() const { return _name; }
    // Seconds; known also on a silent device for WAV files.
    double Length() const { return _length; }
    // The mixer's sound, or nullptr on a silent device.
    Mix_Chunk* Chunk() const { return _chunk; }

  private:
    AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, Mix_Chunk* chunk, double length);

    std::shared_ptr<AudioMixer> _mixer;  // keeps the mixer open while the sound exists
    std::string _name;
    Mix_Chunk* _chunk;
    double _length;
};

}  // namespace Ombrel::Engine
