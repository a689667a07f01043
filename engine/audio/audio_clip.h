#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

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
    // Like Load, but the file is read and decoded on a worker thread, so a long piece of music costs
    // the caller nothing: the first use of the sound (Chunk, Length, on any thread) waits for it. A
    // file that cannot be read gives a clip that plays silent, and its warning is logged at that use.
    static std::shared_ptr<AudioClip> LoadInBackground(const AudioDevice& device, const std::string& path);
    // For long music: an Ogg Vorbis file is kept encoded and decoded a block at a time while it plays
    // (see MusicStream); any other sound file is loaded as Load does. Gives nullptr, warned, when the
    // file cannot be read.
    static std::shared_ptr<AudioClip> Stream(const AudioDevice& device, const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip's name, for messages.
    const std::string& Name() const { return _name; }
    // Seconds; known also on a silent device for WAV files.
    double Length() const { return Sound().Length; }
    // The mixer's sound, or nullptr on a silent device or for a streamed clip.
    Mix_Chunk* Chunk() const { return Sound().Chunk; }
    // The encoded file a streamed clip plays from, or nullptr for a sound held decoded.
    const std::shared_ptr<const std::vector<std::uint8_t>>& Encoded() const { return _encoded; }
    // Whether the sound is decoded (or failed to be), so that its first use would not wait.
    bool IsDecoded() const;

  private:
    // What decoding a file gave: the sound, or why there is none.
    struct Decoded {
        Mix_Chunk* Chunk = nullptr;
        double Length = 0;
        std::string Failure;
    };
    static Decoded Decode(const AudioMixer& mixer, std::span<const std::uint8_t> bytes,
                          const std::string& name);
    static Decoded DecodeFile(const AudioMixer& mixer, const std::string& path);
    // The clip of a finished decode, or nullptr with its failure logged.
    static std::shared_ptr<AudioClip> Made(const AudioDevice& device, const std::string& name, Decoded sound);

    AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, Decoded sound);
    AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, std::shared_future<Decoded> pending);
    AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name,
              std::shared_ptr<const std::vector<std::uint8_t>> encoded, double length);
    // The decoded sound, waiting once for a decode still under way.
    const Decoded& Sound() const;

    std::shared_ptr<AudioMixer> _mixer;  // keeps the mixer open while the sound exists
    std::string _name;
    // Shared, so that IsDecoded may ask after it while another thread takes the sound.
    std::shared_future<Decoded> _pending;
    mutable std::once_flag _settled;
    mutable Decoded _sound;
    std::shared_ptr<const std::vector<std::uint8_t>> _encoded;
};

}  // namespace Ombrel::Engine
