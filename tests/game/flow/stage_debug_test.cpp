/*
 * Checks a stage picker meant for development: a stored stage, limited to 1 to 5, that counts on a
 * development host or in a development build, and a button that steps through it. The last test
 * covers a button that loads a scene by name. Each test makes its own World, and the static calls
 * of StageDebug take no world, so they read the preferences and build flags of the one that is
 * alive.
 */
#include "game/flow/stage_debug.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/flow/scene_button.h"

namespace Ombrel::Game {
namespace {

using Engine::World;

// Both flags have to go, since either one alone is enough to allow the picker.
void AsRelease(World& world) {
    world.Build().SetDevelopmentHost(false);
    world.Build().SetDevelopmentBuild(false);
}

// Holds references into objects the world owns, so a Picker must not outlive its World.
struct Picker {
    StageDebug& Debug;
    Engine::Button& Button;
    Engine::Label& Label;
};

Picker MakePicker(World& world) {
    // The scope stays open until the function returns, so Label is assigned before the picker
    // wakes. The tests read the label's text straight afterwards, without stepping a frame.
    World::BuildScope scope(world);
    Engine::GameObject& object = world.CreateObject("Stage");
    auto& button = object.AddComponent<Engine::Button>();
    auto& label = object.CreateChild("Label").AddComponent<Engine::Label>();
    auto& debug = object.AddComponent<StageDebug>();
    debug.Label = &label;
    return {debug, button, label};
}

TEST(StageDebug, WantedIsTheStoredStageClampedOnlyWhereAllowed) {
    struct Case {
        bool Host;
        bool DevBuild;
        int Stored;
        int Want;
    };
    // One flag is enough for a stored 4 to count. With both set, 9 becomes 5 and 0 becomes 1; with
    // neither, the stored 4 is ignored and the answer is 1.
    for (const Case c : {Case{.Host = true, .DevBuild = false, .Stored = 4, .Want = 4},
                         Case{.Host = false, .DevBuild = true, .Stored = 4, .Want = 4},
                         Case{.Host = true, .DevBuild = true, .Stored = 9, .Want = 5},
                         Case{.Host = true, .DevBuild = true, .Stored = 0, .Want = 1},
                         Case{.Host = false, .DevBuild = false, .Stored = 4, .Want = 1}}) {
        World world;
        world.Build().SetDevelopmentHost(c.Host);
        world.Build().SetDevelopmentBuild(c.DevBuild);
        world.Prefs().SetInt(StageDebug::PrefKey, c.Stored);
        EXPECT_EQ(StageDebug::Allowed(), c.Host || c.DevBuild);
        EXPECT_EQ(StageDebug::Wanted(), c.Want) << c.Host << c.DevBuild << c.Stored;
    }
    World world;
    EXPECT_EQ(StageDebug::Wanted(), 1) << "nothing stored";
    StageDebug::Set(12);
    // Set limits the value before storing it, so 12 is written as 5. The limit on reading matters
    // for values put into the preferences directly, as in the loop above.
    EXPECT_EQ(world.Prefs().GetInt(StageDebug::PrefKey), 5);
}

TEST(StageDebug, TheButtonStepsThroughTheStagesAndWrapsToOne) {
    World world;
    world.Prefs().SetInt(StageDebug::PrefKey, 4);
    Picker picker = MakePicker(world);
    EXPECT_EQ(picker.Label.Text, "STAGE 4");
    // The label is checked with no frame in between, so the click has to update both the
    // preference and the text itself.
    picker.Button.OnClick.Raise();
    EXPECT_EQ(picker.Label.Text, "STAGE 5");
    picker.Button.OnClick.Raise();
    EXPECT_EQ(world.Prefs().GetInt(StageDebug::PrefKey), 1);
    EXPECT_EQ(picker.Label.Text, "STAGE 1");
    EXPECT_TRUE(picker.Debug.Owner().ActiveSelf());
}

TEST(StageDebug, InAReleaseBuildThePickerSwitchesItselfOff) {
    World world;
    AsRelease(world);
    world.Prefs().SetInt(StageDebug::PrefKey, 3);
    Picker picker = MakePicker(world);
    // The whole object goes inactive and the label stays empty, though a stage of 3 is stored.
    EXPECT_FALSE(picker.Debug.Owner().ActiveSelf());
    EXPECT_EQ(picker.Label.Text, "");
    EXPECT_EQ(StageDebug::Wanted(), 1);
}

TEST(StageDebug, APickerWithoutButtonStillShowsItsStage) {
    World world;
    world.Prefs().SetInt(StageDebug::PrefKey, 2);
    Engine::Label* label = nullptr;
    {
        World::BuildScope scope(world);
        Engine::GameObject& object = world.CreateObject("Stage");
        label = &object.AddComponent<Engine::Label>();
        object.AddComponent<StageDebug>().Label = label;
    }
    // The button is optional: without one the stage is still shown, it just cannot be stepped.
    EXPECT_EQ(label->Text, "STAGE 2");
}

TEST(SceneButton, AClickLoadsItsScene) {
    World world;
    std::string built;
    world.RegisterScene("Title", [&](World&) { built = "Title"; });
    world.RegisterScene("Board", [&](World&) { built = "Board"; });
    Engine::GameObject& object = world.CreateObject("Play");
    world.KeepAcrossLoads(object);
    auto& button = object.AddComponent<Engine::Button>();
    auto& scene = object.AddComponent<SceneButton>();
    EXPECT_EQ(scene.Scene, "Title");
    scene.Scene = "Board";
    button.OnClick.Raise();
    // A frame is stepped before the check, so the load may take place after the click handler has
    // returned.
    world.Step(1.0 / 60);
    EXPECT_EQ(built, "Board");
    EXPECT_EQ(world.ActiveScene(), "Board");

    // Without a button there is nothing to click, and nothing breaks.
    world.CreateObject("Bare").AddComponent<SceneButton>();
    world.Step(1.0 / 60);
}

}  // namespace
}  // namespace Ombrel::Game
