// CPU cost of one frame of the boss backdrop on the engine's players with a baked clip: the players'
// updates (a new picture uploaded about every fourth frame), the sequencing, the washes and the breathing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/gl/headless_gl.h"
#include "engine/render/texture.h"
#include "engine/runtime/world.h"
#include "engine/video/video_clip.h"
#include "game/hud/boss_backdrop.h"

namespace {

using namespace Ombrel;

// state.range(0): 0 = the loop playing with a wash now and then; 1 = a frozen attack, paused and breathing.
void BackdropFrame(benchmark::State& state) {
    const bool frozenAttack = state.range(0) == 1;
    Engine::HeadlessGl gl(64, 64);
    Engine::World world;
    world.GetTime().SetCaptureStep(1.0 / 60);
    auto& backdrop = world.CreateObject("Backdrop").AddComponent<Game::BossBackdrop>();
    const std::string clips = std::string(OMBREL_ASSET_DIR) + "/clips/";
    Game::BossLook look;
    look.Still = Engine::Sprite::Whole(
        Engine::Texture::Load(std::string(OMBREL_ASSET_DIR) + "/sprites/still_reader.png"), 32);
    look.Loop = Engine::VideoClip::Load(clips + "boss_reader_loop.webm");
    look.Attack = Engine::VideoClip::Load(clips + "boss_reader_attack.webm");
    backdrop.SetScene(&look);
    // Let the first pictures arrive before timing.
    for (int i = 0; i < 500 && !backdrop.Moving(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.Step(1.0 / 60);
    }
    if (frozenAttack) {
        backdrop.BeginAttack(0);
        for (int i = 0; i < 30; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world.Step(1.0 / 60);
        }
        backdrop.Frozen = true;
    }
    int frame = 0;
    for (auto _ : state) {
        // The worker decodes between frames, as it does while a phone draws; that wait is not timed.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        state.ResumeTiming();
        if (!frozenAttack && ++frame % 60 == 0) backdrop.Hit();
        world.Step(1.0 / 60);
    }
    if (!backdrop.Moving()) state.SkipWithError("the loop never showed a picture");
}
BENCHMARK(BackdropFrame)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMicrosecond);

}  // namespace
