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

}  // namespace

AudioMixer::AudioMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); the game plays silent.");
        return;
    }
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "); the game plays silent.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Open = true;
    Channels = Mix_AllocateChannels(SourceChannels + FirstOneShots);
    // Mix_PlayChannel(−1) never picks a source's channel.
    Mix_ReserveChannels(SourceChannels);
}

AudioMixer::~AudioMixer() {
    if (!Open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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

AudioDevice::AudioDevice() : _mixer(std::make_shared<AudioMixer>()) {}
AudioDevice::~AudioDevice() = default;

bool AudioDevice::IsSilent() const {
    return !_mixer->Open;
}

}  // namespace Ombrel::Engine
