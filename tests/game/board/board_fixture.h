// A world stepped at a fixed frame time, and the shared stone art put back after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/runtime/world.h"
#include "game/board/stone_view.h"

namespace Ombrel::Game::Testing {

// One unit square (a white texture at 4 pixels per unit): heights of 1 keep scale checks simple.
inline SpriteRef UnitSprite(std::string name = "") {
    return Engine::Sprite::Whole(Engine::Texture::White(), 4, {}, std::move(name));
}

class BoardWorldTest : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60;

    BoardWorldTest() { World.GetTime().SetCaptureStep(Frame); }
    ~BoardWorldTest() override {
        StoneView::SetChargeArt(nullptr, nullptr);
        StoneView::SetFaceShader(nullptr);
    }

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

}  // namespace Ombrel::Game::Testing
