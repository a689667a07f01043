#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"

namespace Ombrel::Engine {

namespace {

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

}  // namespace

AudioClip::AudioClip(std::shared_ptr<AudioMixer> mixer, std::string name, Mix_Chunk* chunk, double length)
    : _mixer(std::move(mixer)), _name(std::move(name)), _chunk(chunk), _length(length) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
}

std::shared_ptr<AudioClip> AudioClip::Load(const AudioDevice& device, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("The sound " + path + " is missing.");
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return FromMemory(device, bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const AudioDevice& device,
                                                 std::span<const std::uint8_t> bytes,
                                                 const std::string& name) {
    const auto& mixer = device.Mixer();
    if (!mixer->Open)
        return std::shared_ptr<AudioClip>(new AudioClip(mixer, name, nullptr, WavLength(bytes)));
    // The reader is closed here, not by the mixer, which leaks it on some unreadable files.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) {
        Log::Warning("The sound " + name + " cannot be read (" + Mix_GetError() + ").");
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    const double length = frameBytes > 0 && rate > 0 ? double(chunk->alen) / frameBytes / rate : 0;
    return std::shared_ptr<AudioClip>(new AudioClip(mixer, name, chunk, length));
}

}  // namespace Ombrel::Engine
