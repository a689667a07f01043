#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_target.h"
#include "engine/runtime/shared.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"

namespace Ombrel::Game {

// Whether two references name the same clip: the same record, or records of the same file.
bool SameClip(const Engine::Shared<Engine::VideoClip>& a, const Engine::Shared<Engine::VideoClip>& b);

// What the boss backdrop asks of a video player. The backdrop owns two and advances them on its own clock,
// so everything it reads in a frame was settled at that frame's start.
class BackdropDecoder {
  public:
    virtual ~BackdropDecoder() = default;

    virtual void SetClip(const Engine::Shared<Engine::VideoClip>& clip) = 0;
    virtual const Engine::Shared<Engine::VideoClip>& Clip() const = 0;
    virtual void SetLooping(bool looping) = 0;
    virtual bool IsLooping() const = 0;
    // The target its pictures go into; nullptr = none.
    virtual void SetTarget(Engine::RenderTarget* target) = 0;
    // Called, during Update, when the clip cannot be opened or decoded; the player has stopped by then.
    virtual void SetErrorHandler(std::function<void(const std::string& message)> handler) = 0;

    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Seek(double seconds) = 0;
    // The picture shown, −1 = none; the clip's frames, 0 until prepared.
    virtual std::int64_t Frame() const = 0;
    virtual std::uint64_t FrameCount() const = 0;

    // Moves play on by a frame's scaled time.
    virtual void Update(double deltaSeconds) = 0;
};

// The backdrop's decoder on the engine's video player.
class PlayerDecoder final : public BackdropDecoder {
  public:
    void SetClip(const Engine::Shared<Engine::VideoClip>& clip) override;
    const Engine::Shared<Engine::VideoClip>& Clip() const override { return _clip; }
    void SetLooping(bool looping) override { _player.SetLooping(looping); }
    bool IsLooping() const override { return _player.IsLooping(); }
    void SetTarget(Engine::RenderTarget* target) override { _player.SetTargetTexture(target); }
    void SetErrorHandler(std::function<void(const std::string& message)> handler) override {
        _player.ErrorReceived = std::move(handler);
    }
    void Prepare() override { _player.Prepare(); }
    bool IsPrepared() const override { return _player.IsPrepared(); }
    void Play() override { _player.Play(); }
    void Pause() override { _player.Pause(); }
    void Stop() override { _player.Stop(); }
    bool IsPlaying() const override { return _player.IsPlaying(); }
    bool IsPaused() const override { return _player.IsPaused(); }
    void Seek(double seconds) override { _player.Seek(seconds); }
    std::int64_t Frame() const override { return _player.Frame(); }
    std::uint64_t FrameCount() const override { return _player.FrameCount(); }
    void Update(double deltaSeconds) override { _player.Update(deltaSeconds); }

  private:
    Engine::Shared<Engine::VideoClip> _clip;
    Engine::VideoPlayer _player;
};

}  // namespace Ombrel::Game
