// A world stepped at a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/board_text.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"
#include "game/board/stone_view.h"

namespace Ombrel::Game::Testing {

// One unit square (a white texture at 4 pixels per unit): heights of 1 keep scale checks simple.
inline Engine::Shared<Engine::Sprite> UnitSprite(std::string name = "") {
    return Engine::Sprite::Whole(Engine::Texture::White(), 4, {}, std::move(name));
}

class BoardWorldTest : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60;

    BoardWorldTest() { World.GetTime().SetCaptureStep(Frame); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) World.Step(Frame);
    }
    // One frame of the given length.
    void StepBy(double seconds) {
        World.GetTime().SetCaptureStep(seconds);
        World.Step(seconds);
        World.GetTime().SetCaptureStep(Frame);
    }
    double Now() const { return World.GetTime().TimeSinceStart(); }

    Engine::World World;
};

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A catalogue with one face per type, named by the type's board letter, each type its own accent.
inline std::shared_ptr<StoneCatalog> LetterCatalog() {
    StoneCatalog::Classes_t classes;
    for (Core::StoneType type : Core::StoneTypes::All) {
        StoneClassArt art;
        art.Type = type;
        const float index = static_cast<float>(Core::StoneTypes::IndexOf(type));
        art.Accent = {index / 4, 1 - index / 4, 0.5f, 1};
        art.Tiers[0].Normal = UnitSprite(std::string(1, Core::BoardText::Letter(type)));
        classes.push_back(art);
    }
    auto catalog = std::make_shared<StoneCatalog>();
    catalog->SetClasses(std::move(classes));
    return catalog;
}

// A board view on a "Board" object at the origin, one frame already stepped so routines started
// now see a frame's delta.
class BoardViewTest : public BoardWorldTest {
  protected:
    BoardViewTest() {
        View.Catalog = LetterCatalog();
        Step();
    }

    // Runs a routine of the view to its end and returns the scaled time it took from the frame it
    // started in.
    double Run(Engine::Routine routine, int maxFrames = 2000) {
        const double start = Now();
        Engine::RoutineHandle handle = View.StartRoutine(std::move(routine));
        for (int i = 0; i < maxFrames && handle.Running(); ++i) Step();
        EXPECT_FALSE(handle.Running()) << "the routine did not end";
        return Now() - start;
    }

    // The board letter each view shows, row by row ("." where none stands).
    std::string Shown() const {
        std::string text;
        for (int y = 0; y < View.Height(); ++y) {
            if (y > 0) text += '\n';
            for (int x = 0; x < View.Width(); ++x) {
                const StoneView* stone = View.At({x, y});
                text += stone ? Core::BoardText::Letter(stone->Type()) : '.';
            }
        }
        return text;
    }

    Engine::Vector3 PositionOf(Core::Coord cell) const {
        return View.At(cell)->GetTransform().LocalPosition();
    }

    Engine::GameObject& BoardObject = World.CreateObject("Board");
    BoardView& View = BoardObject.AddComponent<BoardView>();
};

}  // namespace Ombrel::Game::Testing
