#pragma once

#include <SDL_thread.h>

#include <cstdint>

#include <future>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

// The audio layer's shared state behind AudioDevice, AudioClip and AudioSource; not for other callers.
namespace Ombrel::Engine {

// Turns SDL_mixer on for as long as it lives.
struct AudioMixer {
    // Opens SDL2_mixer; Open says whether it worked.
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Whether SDL's audio is started, and SDL2_mixer open; not open = silent, and Failure says why.
    bool Started = false;
    bool Open = false;
    std::string Failure;
    // Channels below SourceChannels belong to sources, one each; the rest carry one-shots.
    static constexpr int SourceChannels = 32;
    std::vector<bool> SourceTaken = std::vector<bool>(SourceChannels, false);
    int Channels = 0;
    // A short silence that a streamed source's channel loops; the stream's samples replace it as it mixes.
    std::vector<std::uint8_t> Silence;
    Mix_Chunk* SilentLoop = nullptr;

    // A free source channel, or −1 when all are taken.
    int TakeSourceChannel();
    void GiveBack(int channel);
    // A one-shot channel that is not sounding, growing the pool when all are busy; −1 at the limit.
    int FreeOneShotChannel();
};

// Runs `work` on a worker thread. SDL keeps per-thread state (its error message) that it frees by itself
// only on the threads it made: this frees it when the work is done.
template <class Work>
auto OnWorker(Work work) -> std::future<decltype(work())> {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
        struct ThreadEnd {
            ~ThreadEnd() { SDL_TLSCleanup(); }
        } end;
        return work();
    });
}

}  // namespace Ombrel::Engine
