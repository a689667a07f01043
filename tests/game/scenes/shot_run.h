#pragma once
// A headless launch of the whole game that acts on cued frames and keeps their pictures: the harness of
// the tests that look at the real scenes. A run sets its size, data folder, first scene, whether every
// frame is drawn and where the pictures go as PNGs; each cue says what to do in its frame, the name to
// keep the frame under and what to measure in it once drawn.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/gl/image.h"
#include "engine/math/geometry.h"
#include "engine/runtime/world.h"
#include "tests/engine/storage/temp_folder.h"

namespace Ombrel::Game::Testing {

// Boxes measured in a frame, by name, in screen pixels (the game's screen: the column, when there is
// one), y up.
using Boxes = std::map<std::string, Engine::Rect>;

// What one kept frame looked like: its picture (the whole window) and the boxes measured in it.
struct Shot {
    Engine::Image Picture;
    Boxes Measured;
};

// One frame of a run: something to do in it, the name to keep its picture under (none: no picture),
// and the boxes to measure once it is drawn.
struct FrameCue {
    std::function<void(Engine::World&)> Act;
    std::string Shot;
    std::function<void(Engine::World&, Boxes&)> Measure = nullptr;
    // Acts late in the frame, after the scene's own updates, over what they set (the HUD's figures).
    bool Late = false;
};

// Cues by frame number; the run ends with the last cued frame.
using FrameCues = std::map<long long, FrameCue>;

// The folder the test build names for pictures worth a look, or none.
inline std::filesystem::path TestDataFolder() {
    const char* dir = std::getenv("OMBREL_TEST_DATA");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// A player's first launch, for a test fixture to hold: no run handed over, the intro not yet seen and an
// empty data folder; the hand-off and the stores' folder are cleared again afterwards.
class FirstLaunch {
  public:
    FirstLaunch();
    ~FirstLaunch();
    FirstLaunch(const FirstLaunch&) = delete;
    FirstLaunch& operator=(const FirstLaunch&) = delete;

    // The data folder, for ShotRun::Data.
    const std::filesystem::path& Path() const { return _folder.Path(); }

  private:
    Engine::Testing::TempFolder _folder;
};

// One headless launch: its data folder, window size, first scene, drawing, and where its pictures go.
struct ShotRun {
    std::filesystem::path Data;
    std::string Scene = "Title";
    int Width = 1080;
    int Height = 2340;
    // Every frame drawn, as on a phone; otherwise only the frames a shot is taken of, which is faster.
    bool DrawEveryFrame = true;
    // Each shot is kept here as PngPrefix + its name + ".png"; nothing is written without a folder.
    std::filesystem::path PngFolder = TestDataFolder();
    std::string PngPrefix;
    // Run once play starts, before the first scene loads.
    std::function<void()> AtStart;

    struct Result {
        std::map<std::string, Testing::Shot> Shots;
        // The game's screen within the window, in window pixels.
        Engine::Rect Column;
    };
    // Plays the run headless at 60 frames a second game time; the app's exit code is checked.
    Result Shoot(FrameCues cues) const;
};

}  // namespace Ombrel::Game::Testing
