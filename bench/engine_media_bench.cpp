// The main thread's cost of video and audio per frame, and how fast a worker decodes a clip.
#include <benchmark/benchmark.h>

#include <SDL_audio.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_stream.h"
#include "engine/video/video_decoder.h"

namespace {

using Ombrel::Engine::VideoDecoder;

const std::string Loop = std::string(OMBREL_ASSET_DIR) + "/clips/boss_reader_loop.webm";

void WaitForFrame(VideoDecoder& decoder, std::int64_t frame) {
    while (decoder.Frame() != frame) {
        std::this_thread::yield();
        decoder.Update(0);
    }
}

// One game frame of a playing clip: what the frame loop pays, whether a picture is due or not.
void BM_VideoUpdateWhilePlaying(benchmark::State& state) {
    VideoDecoder decoder;
    decoder.SetClip(Loop);
    decoder.SetLooping(true);
    decoder.Play();
    WaitForFrame(decoder, 0);
    for (auto _ : state) benchmark::DoNotOptimize(decoder.Update(1.0 / 60));
}
BENCHMARK(BM_VideoUpdateWhilePlaying);

// Decoding and converting the whole 60-frame 256² loop on the worker, start to end.
void BM_VideoDecodeWholeLoop(benchmark::State& state) {
    VideoDecoder decoder;
    decoder.SetClip(Loop);
    decoder.Pause();
    // Each pass starts from the last frame, so waiting for frame 0 waits for the rewind.
    decoder.SeekFrame(59);
    WaitForFrame(decoder, 59);
    for (auto _ : state) {
        decoder.Seek(0);
        decoder.Play();
        WaitForFrame(decoder, 0);
        for (std::int64_t frame = 1; frame < 60; ++frame) {
            decoder.Update(1.0 / 15);
            WaitForFrame(decoder, frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_VideoDecodeWholeLoop)->Unit(benchmark::kMillisecond);

// A cue fired as a one-shot over a playing bed (the dummy driver mixes as a real device would).
void BM_AudioOneShot(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Ombrel::Engine::AudioDevice device;
    const auto cue =
        Ombrel::Engine::AudioClip::Load(device, std::string(OMBREL_ASSET_DIR) + "/sounds/stone_moved.wav");
    Ombrel::Engine::AudioSource source(device);
    for (auto _ : state) source.PlayOneShot(*cue, 0.8f);
}
BENCHMARK(BM_AudioOneShot);

// Loading a baked cue (WAV) whole into the device's format; the music streams instead (BM_MusicStream*).
void BM_AudioLoad(benchmark::State& state, const char* file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Ombrel::Engine::AudioDevice device;
    const std::string path = std::string(OMBREL_ASSET_DIR) + "/" + file;
    for (auto _ : state) benchmark::DoNotOptimize(Ombrel::Engine::AudioClip::Load(device, path));
}
BENCHMARK_CAPTURE(BM_AudioLoad, cue_wav, "sounds/stone_moved.wav")->Unit(benchmark::kMillisecond);

// What a piece change costs the frame with streamed music: the new piece's first tenth of a second
// decoded and its worker started (the old stream stopped and joined).
void BM_MusicStreamStart(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Ombrel::Engine::AudioDevice device;
    Ombrel::Engine::AudioSource bed(device);
    bed.SetClip(
        Ombrel::Engine::AudioClip::Stream(device, std::string(OMBREL_ASSET_DIR) + "/music/board.ogg"));
    bed.SetLoop(true);
    for (auto _ : state) bed.Play();
}
BENCHMARK(BM_MusicStreamStart)->Unit(benchmark::kMicrosecond);

// The worker's pace: the whole board piece read through a stream as fast as it decodes.
void BM_MusicStreamWholePiece(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Ombrel::Engine::AudioDevice device;
    const auto clip =
        Ombrel::Engine::AudioClip::Stream(device, std::string(OMBREL_ASSET_DIR) + "/music/board.ogg");
    std::vector<std::uint8_t> block(4096);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Ombrel::Engine::MusicStream stream(clip->Encoded(), {48000, AUDIO_S16SYS, 2}, false);
        while (!stream.Ended()) {
            const std::size_t got = stream.Read(block);
            bytes += got;
            if (got == 0) std::this_thread::yield();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MusicStreamWholePiece)->Unit(benchmark::kMillisecond);

}  // namespace
