#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/music_stream.h"
#include "engine/log/log.h"
#include "engine/storage/file_bytes.h"

namespace Ombrel::Engine {

namespace {

// SDL_mixer reads a WAV on its own, so WAVs decode side by side; other formats go through its music
// decoders, which share state: one of those at a time.
std::mutex decoding;

bool IsWav(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
}

// A WAV's length from its header, for a silent device, which cannot decode into a mixer format.
double WavLength(std::span<const std::uint8_t> bytes) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool read = SDL_LoadWAV_RW(source, 0, &spec, &buffer, &length) != nullptr;
    SDL_RWclose(source);
    if (!read) return 0;
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return frameBytes > 0 && spec.freq > 0 ? double(length) / frameBytes / spec.freq : 0;
}

// The mixer converts into a buffer sized for its widest step (a mono 16-bit sound made stereo passes
// through 32-bit floats: four times the sound) and keeps all of it; only the sound itself is kept here.
void FitToSound(Mix_Chunk& chunk) {
    if (!chunk.allocated || chunk.alen == 0) return;
    if (void* fitted = SDL_realloc(chunk.abuf, chunk.alen)) chunk.abuf = static_cast<Uint8*>(fitted);
}

std::string MissingFile(const std::string& path) {
    return "The sound " + path + " is missing.";
}

}  // namespace

AudioClip::AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, Decoded sound)
    : _mixer(std::move(mixer)), _name(std::move(name)), _sound(std::move(sound)) {}

AudioClip::AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, std::shared_future<Decoded> pending)
    : _mixer(std::move(mixer)), _name(std::move(name)), _pending(std::move(pending)) {}

AudioClip::AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name,
                     std::shared_ptr<const std::vector<std::uint8_t>> encoded, double length)
    : _mixer(std::move(mixer)),
      _name(std::move(name)),
      _sound{nullptr, length, {}},
      _encoded(std::move(encoded)) {}

AudioClip::~AudioClip() {
    if (Mix_Chunk* chunk = Chunk()) Mix_FreeChunk(chunk);
}

bool AudioClip::IsDecoded() const {
    return !_pending.valid() || _pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const AudioClip::Decoded& AudioClip::Sound() const {
    std::call_once(_settled, [this] {
        if (!_pending.valid()) return;
        _sound = _pending.get();
        if (!_sound.Failure.empty()) Log::Warning(_sound.Failure);
    });
    return _sound;
}

AudioClip::Decoded AudioClip::Decode(const AudioMixer& mixer, std::span<const std::uint8_t> bytes,
                                     const std::string& name) {
    // SDL makes no reader over no bytes, and closing the missing one would crash.
    if (bytes.empty()) return {nullptr, 0, "The sound " + name + " is empty."};
    if (!mixer.Open) return {nullptr, WavLength(bytes), {}};
    std::unique_lock lock(decoding, std::defer_lock);
    if (!IsWav(bytes)) lock.lock();
    // The reader is closed here, not by the mixer, which leaks it on some unreadable files.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) return {nullptr, 0, "The sound " + name + " cannot be read (" + Mix_GetError() + ")."};
    FitToSound(*chunk);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return {chunk, frameBytes > 0 && rate > 0 ? double(chunk->alen) / frameBytes / rate : 0, {}};
}

AudioClip::Decoded AudioClip::DecodeFile(const AudioMixer& mixer, const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return {nullptr, 0, MissingFile(path)};
    return Decode(mixer, *bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::Made(const AudioDevice& device, const std::string& name,
                                           Decoded sound) {
    if (!sound.Failure.empty()) {
        Log::Warning(sound.Failure);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(device.Mixer(), name, std::move(sound)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const AudioDevice& device, const std::string& path) {
    return Made(device, path, DecodeFile(*device.Mixer(), path));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const AudioDevice& device,
                                                 std::span<const std::uint8_t> bytes,
                                                 const std::string& name) {
    return Made(device, name, Decode(*device.Mixer(), bytes, name));
}

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(const AudioDevice& device, const std::string& path) {
    std::shared_ptr<AudioMixer> mixer = device.Mixer();
    std::shared_future<Decoded> pending = OnWorker([mixer, path] { return DecodeFile(*mixer, path); });
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(mixer), path, std::move(pending)));
}

std::shared_ptr<AudioClip> AudioClip::Stream(const AudioDevice& device, const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return Made(device, path, {nullptr, 0, MissingFile(path)});
    const std::optional<double> length = MusicStream::Probe(*bytes);
    if (!length) return Made(device, path, Decode(*device.Mixer(), *bytes, path));
    auto encoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    return std::shared_ptr<AudioClip>(new AudioClip(device.Mixer(), path, std::move(encoded), *length));
}

}  // namespace Ombrel::Engine
