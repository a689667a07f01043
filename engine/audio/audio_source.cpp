#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"

namespace Ombrel::Engine {

namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The channel's effect for a streamed clip: the stream's samples in place of the silence it loops.
// Runs on the audio thread; what is not decoded yet stays silent.
void FillFromStream(int, void* samples, int bytes, void* stream) {
    const std::span out(static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(bytes));
    const std::size_t got = static_cast<MusicStream*>(stream)->Read(out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

SampleFormat MixerFormat() {
    SampleFormat format;
    Mix_QuerySpec(&format.Rate, &format.Format, &format.Channels);
    return format;
}

}  // namespace

AudioSource::AudioSource(const AudioDevice& device)
    : _mixer(device.Mixer()), _channel(_mixer->TakeSourceChannel()) {
    if (_channel < 0 && _mixer->Open)
        Log::Warning("Every audio channel is taken; a sound source stays silent.");
}

AudioSource::~AudioSource() {
    Stop();
    _mixer->GiveBack(_channel);
}

void AudioSource::SetClip(Shared<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_mixer->Open && _channel >= 0) Mix_Volume(_channel, MixerVolume(_volume));
}

void AudioSource::Play() {
    Stop();
    if (!_clip) return;
    _started = true;
    _resumedAt = Clock::now();
    if (!_mixer->Open || _channel < 0) return;
    Mix_Volume(_channel, MixerVolume(_volume));
    if (const auto& encoded = _clip->Encoded()) {
        _stream = std::make_unique<MusicStream>(encoded, MixerFormat(), _loop);
        if (Mix_PlayChannel(_channel, _mixer->SilentLoop, -1) < 0 ||
            Mix_RegisterEffect(_channel, FillFromStream, nullptr, _stream.get()) == 0) {
            Mix_HaltChannel(_channel);
            _stream.reset();
        }
        return;
    }
    if (_clip->Chunk()) Mix_PlayChannel(_channel, _clip->Chunk(), _loop ? -1 : 0);
}

void AudioSource::Stop() {
    _started = _paused = false;
    _heard = {};
    if (!_mixer->Open || _channel < 0) return;
    Mix_HaltChannel(_channel);
    if (!_stream) return;
    // Taken under the audio lock: once it returns, the audio thread no longer reads the stream.
    Mix_UnregisterAllEffects(_channel);
    _stream.reset();
}

void AudioSource::Pause() {
    if (!_started || _paused) return;
    _paused = true;
    _heard += Clock::now() - _resumedAt;
    if (_mixer->Open && _channel >= 0) Mix_Pause(_channel);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    _resumedAt = Clock::now();
    if (_mixer->Open && _channel >= 0) Mix_Resume(_channel);
}

bool AudioSource::IsPlaying() const {
    if (!_started || _paused || !_clip) return false;
    if (_stream) return Mix_Playing(_channel) != 0 && !_stream->Ended();
    if (_mixer->Open && _channel >= 0 && _clip->Chunk()) return Mix_Playing(_channel) != 0;
    if (_loop) return true;
    const std::chrono::duration<double> heard = _heard + (Clock::now() - _resumedAt);
    return heard.count() < _clip->Length();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip.Chunk()) return;
    const int channel = _mixer->FreeOneShotChannel();
    if (channel < 0) return;  // everything is sounding: one more cue would not be heard anyway
    // The volume is set before the channel starts, so no buffer is mixed at the channel's old volume.
    Mix_Volume(channel, MixerVolume(_volume * std::clamp(volumeScale, 0.0f, 1.0f)));
    Mix_PlayChannel(channel, clip.Chunk(), 0);
}

}  // namespace Ombrel::Engine
