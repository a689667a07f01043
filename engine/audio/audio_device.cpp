#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"

namespace Ombrel::Engine {

namespace {

constexpr int Rate = 48000;
constexpr int FirstOneShots = 16;
constexpr int MostOneShots = 96;

// A sound file cut short is refused rather than played in part, so a damaged install shows in the log.
// Set on the thread that makes the device, before any clip is decoded: SDL's hints have no lock.
void RefuseCutShortWaves() {
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
}

std::shared_ptr<AudioMixer> OpenMixer() {
    RefuseCutShortWaves();
    return std::make_shared<AudioMixer>();
}

}  // namespace

AudioMixer::AudioMixer() {
    // SDL picks its sample converters at the first conversion of the process, with no lock, and a
    // decode racing that on another worker loses its sound ("No conversion from source format to
    // float"). One conversion here, before any clip exists to decode, makes the choice once; it also
    // builds the resampler's table.
    SDL_AudioCVT first;
    SDL_BuildAudioCVT(&first, AUDIO_S16SYS, 1, Rate / 2, AUDIO_F32SYS, 2, Rate);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Failure = SDL_GetError();
        return;
    }
    Started = true;
    // Without a device, SDL's audio stays started until the mixer goes: stopping it waits for SDL's
    // device watcher (ALSA's looks every tenth of a second), which would hold up the launch.
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, 1024) != 0) {
        Failure = Mix_GetError();
        return;
    }
    Open = true;
    Channels = Mix_AllocateChannels(SourceChannels + FirstOneShots);
    // Mix_PlayChannel(−1) never picks a source's channel.
    Mix_ReserveChannels(SourceChannels);
    Silence.assign(4096, 0);
    SilentLoop = Mix_QuickLoad_RAW(Silence.data(), static_cast<Uint32>(Silence.size()));
}

AudioMixer::~AudioMixer() {
    if (Open) {
        Mix_HaltChannel(-1);
        if (SilentLoop) Mix_FreeChunk(SilentLoop);
        Mix_CloseAudio();
    }
    if (Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioMixer::TakeSourceChannel() {
    for (int c = 0; c < SourceChannels; ++c)
        if (!SourceTaken[c]) {
            SourceTaken[c] = true;
            return c;
        }
    return -1;
}

void AudioMixer::GiveBack(int channel) {
    if (channel < 0 || channel >= SourceChannels) return;
    if (Open) Mix_HaltChannel(channel);
    SourceTaken[channel] = false;
}

int AudioMixer::FreeOneShotChannel() {
    if (!Open) return -1;
    for (int c = SourceChannels; c < Channels; ++c)
        if (!Mix_Playing(c)) return c;
    if (Channels >= SourceChannels + MostOneShots) return -1;
    const int first = Channels;
    Channels = Mix_AllocateChannels(Channels + FirstOneShots);
    return first < Channels ? first : -1;
}

AudioDevice::AudioDevice() : AudioDevice(OpenMixer()) {}

// The warning is written here, on the thread that takes the device, not on the worker that opened it.
AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer) : _mixer(std::move(mixer)) {
    if (!_mixer->Open) Log::Warning("No audio device (" + _mixer->Failure + "); the game plays silent.");
}

AudioDevice::~AudioDevice() = default;

AudioDevice::Opening AudioDevice::OpenInBackground() {
    RefuseCutShortWaves();
    return Opening(OnWorker([] { return std::make_shared<AudioMixer>(); }));
}

std::unique_ptr<AudioDevice> AudioDevice::Opening::Wait() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(_mixer.get()));
}

bool AudioDevice::IsSilent() const {
    return !_mixer->Open;
}

}  // namespace Ombrel::Engine
