#pragma once
// The boss backdrop driven in a world made by the test, with stand-in decoders whose pictures follow the
// world's clock exactly, so sequencing can be checked frame by frame without a codec's timing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "game/hud/boss_backdrop.h"
#include "tests/engine/gl/headless.h"
#include "tests/engine/log/log_capture.h"

namespace Ombrel::Game::Testing {

// A clip record as the header of a file would give it.
inline Engine::Shared<Engine::VideoClip> MakeClip(std::string name, double seconds, int width = 256,
                                                  int height = 256, double rate = 15) {
    auto clip = std::make_shared<Engine::VideoClip>();
    clip->Path = std::move(name);
    clip->Width = width;
    clip->Height = height;
    clip->Length = seconds;
    clip->FrameRate = rate;
    clip->FrameCount = static_cast<std::uint64_t>(std::llround(seconds * rate));
    return clip;
}

// A still of width × height pixels at 100 pixels a unit.
inline Engine::Shared<Engine::Sprite> MakeStill(int width = 288, int height = 512) {
    auto texture = Engine::Texture::FromImage(Engine::Image::Filled(width, height, {0, 255, 0, 255}));
    return Engine::Sprite::Whole(texture, 100);
}

// Behaves as the engine's player does, on the clock it is updated with: opening takes OpenFrames updates
// (after which the picture at the play position shows at once), then pictures follow the clock; a clip
// that does not loop ends on its last picture.
class FakeDecoder final : public BackdropDecoder {
  public:
    int OpenFrames = 1;
    // Clips whose opening fails, by path.
    std::vector<std::string> Broken;
    int Plays = 0;
    int Stops = 0;
    double LastSeek = -1;

    void SetClip(const Engine::Shared<Engine::VideoClip>& clip) override {
        if (SameClip(clip, _clip)) return;
        _clip = clip;
        _opening = _prepared = false;
        _state = _wanted = State::Stopped;
        _frame = -1;
        _clock = 0;
    }
    const Engine::Shared<Engine::VideoClip>& Clip() const override { return _clip; }
    void SetLooping(bool looping) override { _looping = looping; }
    bool IsLooping() const override { return _looping; }
    void SetTarget(Engine::RenderTarget* target) override { Target = target; }
    void SetErrorHandler(std::function<void(const std::string&)> handler) override {
        _error = std::move(handler);
    }
    bool HasErrorHandler() const { return static_cast<bool>(_error); }

    void Prepare() override { Open(); }
    bool IsPrepared() const override { return _prepared; }
    void Play() override {
        if (!_clip) return;
        ++Plays;
        Open();
        if (_state == State::Ended) Rewind(0);
        if (_state != State::Paused) _awaiting = true;
        Want(State::Playing);
    }
    void Pause() override {
        if (!_clip) return;
        Open();
        if (_state == State::Stopped) _awaiting = true;
        Want(State::Paused);
    }
    void Stop() override {
        ++Stops;
        _state = _wanted = State::Stopped;
        _frame = -1;
        Rewind(0);
    }
    bool IsPlaying() const override {
        return _state == State::Playing || (_opening && _wanted == State::Playing);
    }
    bool IsPaused() const override {
        return _state == State::Paused || (_opening && _wanted == State::Paused);
    }
    void Seek(double seconds) override {
        LastSeek = seconds;
        Rewind(std::min(std::max(seconds, 0.0), Length() - 0.5 / Rate()));
        if (_state == State::Ended) _state = State::Paused;
    }
    std::int64_t Frame() const override { return _state == State::Stopped ? -1 : _frame; }
    std::uint64_t FrameCount() const override { return _prepared ? _clip->FrameCount : 0; }

    // A failure met while playing: the player stops, forgets the open file and reports it.
    void Fail(const std::string& message) {
        _opening = _prepared = false;
        _state = _wanted = State::Stopped;
        _frame = -1;
        if (_error) _error(message);
    }

    void Update(double dt) override {
        if (_opening) {
            if (--_openLeft > 0) return;
            _opening = false;
            if (std::find(Broken.begin(), Broken.end(), _clip->Path) != Broken.end())
                return Fail("cannot open " + _clip->Path);
            _prepared = true;
            if (_wanted != State::Stopped) _state = _wanted;
        }
        if (!_prepared || _state == State::Stopped) return;
        if (_awaiting) {
            _awaiting = false;
        } else if (_state == State::Playing) {
            _clock += dt;
        }
        if (_state == State::Ended) return;
        const auto count = static_cast<std::int64_t>(_clip->FrameCount);
        auto at = static_cast<std::int64_t>(std::floor(_clock * Rate() + 1e-6));
        if (_looping) {
            at %= count;
        } else if (at >= count) {
            at = count - 1;
            if (_state == State::Playing) _state = State::Ended;
        }
        _frame = at;
    }

    Engine::RenderTarget* Target = nullptr;

  private:
    enum class State { Stopped, Playing, Paused, Ended };
    double Rate() const { return _clip->FrameRate; }
    double Length() const { return _clip->Length; }
    void Open() {
        if (!_clip || _prepared || _opening) return;
        _opening = true;
        _openLeft = OpenFrames;
    }
    void Want(State state) {
        if (_prepared)
            _state = state;
        else
            _wanted = state;
    }
    void Rewind(double seconds) {
        _clock = seconds;
        _awaiting = true;
    }

    Engine::Shared<Engine::VideoClip> _clip;
    bool _looping = false;
    bool _opening = false;
    int _openLeft = 0;
    bool _prepared = false;
    bool _awaiting = false;
    State _state = State::Stopped;
    State _wanted = State::Stopped;
    std::int64_t _frame = -1;
    double _clock = 0;
    std::function<void(const std::string&)> _error;
};

// The backdrop with stand-in decoders that the test can reach.
class TestBackdrop : public BossBackdrop {
  public:
    FakeDecoder* Fake(int index) const { return static_cast<FakeDecoder*>(Decoder(index)); }
    // Applied to each decoder as it is made.
    std::function<void(FakeDecoder&)> Setup;
    int Made = 0;

  protected:
    std::unique_ptr<BackdropDecoder> MakeDecoder() override {
        auto decoder = std::make_unique<FakeDecoder>();
        if (Setup) Setup(*decoder);
        ++Made;
        return decoder;
    }
};

// A backdrop in a world of its own stepping at 1/60 s, for cases that differ in how the run was started.
struct OwnWorld {
    Engine::World world;
    TestBackdrop& backdrop;

    explicit OwnWorld(bool headless) : backdrop(Make(world, headless)) {}
    double Now() const { return world.GetTime().TimeSinceStart(); }
    void Step() { world.Step(1.0 / 60); }

  private:
    static TestBackdrop& Make(Engine::World& world, bool headless) {
        world.GetTime().SetCaptureStep(1.0 / 60);
        world.Build().SetHeadless(headless);
        return world.CreateObject("Backdrop").AddComponent<TestBackdrop>();
    }
};

// A world stepping at a fixed 1/60 s with one backdrop on it. A GL context is open, so the render targets
// have their textures and the test can tell which one the band shows.
class BackdropTest : public ::testing::Test {
  protected:
    static constexpr double Step = 1.0 / 60;

    struct GlReady {
        GlReady() { Engine::Testing::SharedGl(); }
    } ready;  // first: the context must be open before anything is made

    BackdropTest() {
        world.GetTime().SetCaptureStep(Step);
        world.GetRandom().Seed(7);
        backdrop = &world.CreateObject("Backdrop").AddComponent<TestBackdrop>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(Step);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / Step))); }
    double Now() const { return world.GetTime().TimeSinceStart(); }
    // Steps until the condition holds, at most `limit` frames; returns whether it did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Step(Step);
        }
        return done();
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.Priority == SDL_LOG_PRIORITY_WARN) lines.push_back(line.Text);
        return lines;
    }

    Engine::Testing::LogCapture log;
    Engine::World world;
    TestBackdrop* backdrop = nullptr;
};

}  // namespace Ombrel::Game::Testing
