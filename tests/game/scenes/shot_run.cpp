/*
 * Runs the game headless for the cued frames and collects their pictures and measured boxes. In
 * each frame an actor looks up a cue by the world's frame count, lets it act and, if it names a
 * shot, marks it as due; a render pass then reads the framebuffer, measures and clears the mark.
 * The cues and the mark are locals of Shoot, shared by pointer and reference, so they must last
 * through the run.
 */
#include "tests/game/scenes/shot_run.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/app/application.h"
#include "engine/gl/readback.h"
#include "game/flow/run_start.h"
#include "game/flow/title_screen.h"
#include "game/scenes/game_setup.h"
#include "game/storage/store_folder.h"

namespace Ombrel::Game::Testing {
namespace {

// Carried across scene loads: acts on each cued frame and marks it for its picture.
struct Actor : Engine::Component {
    FrameCues* Cues = nullptr;
    const FrameCue** Due = nullptr;

    const FrameCue* Found() {
        const auto found = Cues->find(GetWorld().GetTime().FrameCount());
        return found == Cues->end() ? nullptr : &found->second;
    }
    void Update() override {
        const FrameCue* cue = Found();
        if (!cue) return;
        if (cue->Act && !cue->Late) cue->Act(GetWorld());
        // A late cue is marked here too, before it has acted: the picture is taken only in the
        // render pass, so the mark can come early.
        if (!cue->Shot.empty()) {
            *Due = cue;
            GetWorld().SetDrawing(true);
        }
    }
    void LateUpdate() override {
        const FrameCue* cue = Found();
        if (cue && cue->Act && cue->Late) cue->Act(GetWorld());
    }
};

}  // namespace

FirstLaunch::FirstLaunch() {
    RunStart::ResetForPlay();
    TitleScreen::IntroSeen = false;
}

FirstLaunch::~FirstLaunch() {
    StoreFolder::Forget();
    RunStart::ResetForPlay();
}

ShotRun::Result ShotRun::Shoot(FrameCues cues) const {
    Engine::LaunchOptions options;
    options.Headless = true;
    options.FrameMs = 1000.0 / 60;
    options.Width = Width;
    options.Height = Height;
    options.DataPath = Data;
    // The map is sorted, so its last key is the last cued frame: a last cue at 90 asks for 91
    // frames. At least one cue is needed.
    options.Frames = cues.rbegin()->first + 1;
    Engine::Application::Config config;
    config.Options = GameSetup::Options();
    Engine::Application app(std::move(config), options);
    app.SetDrawEveryFrame(DrawEveryFrame);
    Engine::World& world = app.GetWorld();
    GameSetup::Install(app);
    if (AtStart) world.AddStartHook(AtStart);

    Result result;
    const FrameCue* due = nullptr;
    world.AddRenderPass(Engine::Application::EndFrameOrder - 1, [&] {
        if (!due) return;
        // Two cues with the same shot name share one entry: the later picture replaces the earlier
        // one, and both measure into the same map.
        Testing::Shot& shot = result.Shots[due->Shot];
        shot.Picture = Engine::ReadFramebuffer(0, world.DrawableWidth(), world.DrawableHeight());
        if (due->Measure) due->Measure(world, shot.Measured);
        if (!PngFolder.empty()) Engine::SavePng(shot.Picture, PngFolder / (PngPrefix + due->Shot + ".png"));
        due = nullptr;
    });
    world.AddStartHook([&] {
        Engine::GameObject& object = world.CreateObject("Actor");
        world.KeepAcrossLoads(object);
        auto& actor = object.AddComponent<Actor>();
        actor.Cues = &cues;
        actor.Due = &due;
    });
    // A failed run is recorded without stopping here, so the result is still returned.
    EXPECT_EQ(app.Run(Scene), 0);
    result.Column = {static_cast<float>(world.ScreenX()), static_cast<float>(world.ScreenY()),
                     static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())};
    StoreFolder::Forget();
    return result;
}

}  // namespace Ombrel::Game::Testing
