// Which clip the boss backdrop plays when: idle variations, the attack and its recovery, the watchdog and
// the transition between bosses.
#include <algorithm>
#include <string>

#include "engine/math/animation_math.h"
#include "engine/log/log.h"
#include "engine/runtime/world.h"
#include "game/hud/boss_backdrop.h"

namespace Ombrel::Game {

namespace {

// Caps on the transition's waits, in seconds.
constexpr double PrepareCap = 6;
constexpr double ClearAndWrapCap = 30;
constexpr double FirstFrameCap = 2;
constexpr double ShotOverrun = 1.5;
constexpr double StillPathClearCap = 10;

const char* ModeName(BossBackdrop::Mode mode) {
    switch (mode) {
        case BossBackdrop::Mode::Base: return "Base";
        case BossBackdrop::Mode::Variation: return "Variation";
        case BossBackdrop::Mode::Attack: return "Attack";
        case BossBackdrop::Mode::Recovery: return "Recovery";
    }
    return "Base";
}

}  // namespace

bool BossBackdrop::AtEnd(const BackdropDecoder& decoder) {
    const std::int64_t frame = decoder.Frame();
    const bool stopped = !decoder.IsPlaying() && !decoder.IsPaused();
    return frame > 0 && (frame >= static_cast<std::int64_t>(decoder.FrameCount()) - 1 || stopped);
}

void BossBackdrop::ClearSequence() {
    ClearVariation();
    _attackStarting = _attackWaitingFrame = _attackPaused = false;
    _recoveryStarting = _recoveryWaitingFrame = false;
    _returning = false;
}

float BossBackdrop::AttackLeadSeconds() const {
    return Attack && Attack->Length > 0.01 ? static_cast<float>(Attack->Length) : FallbackSeconds;
}

bool BossBackdrop::Holding() const {
    return _mode == Mode::Attack && Now() - _attackStarted - _attackFrozenFor >= AttackLeadSeconds() - 0.001;
}

void BossBackdrop::DriveClips(float dt) {
    if (_transitioning) return;
    switch (_mode) {
        case Mode::Base:
            if (!BothDecoders()) return;
            if (_returning) {
                if (_decoders[_returnIndex]->Frame() < 0) return;
                _returning = false;
                CrossFade(_returnIndex, _returnFade);
                _lastFrame = -1;
                return;
            }
            Vary();
            return;
        case Mode::Variation: DriveVariation(); return;
        case Mode::Attack: DriveAttack(dt); return;
        case Mode::Recovery: DriveRecovery(); return;
    }
}

void BossBackdrop::Vary() {
    if ((!Idle && !IdleAlt) || _baseIndex < 0 || _blendIndex >= 0) return;
    BackdropDecoder& base = *_decoders[_baseIndex];
    if (!base.IsPlaying()) return;
    BackdropDecoder& other = *_decoders[1 - _baseIndex];
    if (!_variationReady) {
        const ClipRef& clip = !Idle ? IdleAlt : !IdleAlt ? Idle : GetWorld().GetRandom().Value() < 0.5f ? Idle : IdleAlt;
        other.Stop();
        Assign(1 - _baseIndex, clip, false);
        other.Prepare();
        _variationReady = true;
        _lastFrame = base.Frame();
        return;
    }
    const std::int64_t frame = base.Frame();
    if (frame < 0 || _lastFrame < 0) {
        _lastFrame = frame;
        return;
    }
    const bool wrapped = frame < _lastFrame;
    _lastFrame = frame;
    if (!wrapped || !other.IsPrepared()) return;
    if (GetWorld().GetRandom().Value() > VariationChance) return;
    other.Play();
    _variationStarting = true;
    _mode = Mode::Variation;
}

void BossBackdrop::DriveVariation() {
    if (!BothDecoders() || _baseIndex < 0) {
        _mode = Mode::Base;
        return;
    }
    const int variation = 1 - _baseIndex;
    BackdropDecoder& other = *_decoders[variation];
    if (_variationStarting) {
        if (other.Frame() < 0) return;
        _variationStarting = false;
        CrossFade(variation, VariationFade);
        ++_alternations;
        return;
    }
    if (!AtEnd(other)) return;
    CrossFade(_baseIndex, VariationFade);
    _mode = Mode::Base;
    _variationReady = false;
    _lastFrame = -1;
}

void BossBackdrop::BeginAttack(float offsetSeconds) {
    if (_transitioning || _mode == Mode::Attack || _mode == Mode::Recovery) return;
    _mode = Mode::Attack;
    ++_attacks;
    ClearVariation();
    _attackFrozenFor = 0;
    _attackPaused = false;
    _returning = false;
    _attackIndex = -1;
    const double offset = std::max(offsetSeconds, 0.0f);
    _attackStarted = Now() - offset;
    if (!Attack || _live < 0 || !HasDecoders()) return;
    _attackIndex = 1 - _live;
    Assign(_attackIndex, Attack, false);
    _decoders[_attackIndex]->Prepare();
    _attackOffset = offset;
    _attackStarting = true;
}

void BossBackdrop::DriveAttack(float dt) {
    if (Frozen) _attackFrozenFor += dt;
    if (!BothDecoders() || _attackIndex < 0) return;
    BackdropDecoder& attack = *_decoders[_attackIndex];
    if (_attackStarting) {
        if (!attack.IsPrepared()) return;
        attack.Play();
        if (_attackOffset > 0.02) attack.Seek(_attackOffset);
        _attackStarting = false;
        _attackWaitingFrame = true;
        return;
    }
    if (_attackWaitingFrame) {
        if (attack.Frame() < 0) return;
        _attackWaitingFrame = false;
        CrossFade(_attackIndex, AttackFade);
        if (Frozen) {
            attack.Pause();
            _attackPaused = true;
        }
        return;
    }
    if (_holdingFrame) return;
    const bool lastShown = attack.Frame() > 0 && attack.Frame() >= static_cast<std::int64_t>(attack.FrameCount()) - 1;
    if (lastShown || (!attack.IsPlaying() && !attack.IsPaused())) {
        // The clip has run its lead: its last picture waits for the step to land.
        _holdingFrame = true;
        return;
    }
    if (!Frozen && _attackPaused) {
        attack.Play();
        _attackPaused = false;
    } else if (Frozen && !_attackPaused) {
        attack.Pause();
        _attackPaused = true;
    }
}

void BossBackdrop::Land() {
    if (_mode != Mode::Attack) return;
    _mode = Mode::Recovery;
    ++_landings;
    _recoveryStarted = Now();
    _recoveryStarting = false;
    // An attack still opening is dropped, or its flags would keep the watchdog away for good.
    _attackStarting = _attackWaitingFrame = false;
    _holdingFrame = false;
    if (_attackIndex < 0 || !HasDecoders()) return;
    if (Recovery) {
        const int recovery = 1 - _attackIndex;
        _decoders[recovery]->Stop();
        Assign(recovery, Recovery, false);
        _decoders[recovery]->Prepare();
        _recoveryStarting = true;
        return;
    }
    ReturnToBase(AttackFade);
}

void BossBackdrop::DriveRecovery() {
    if (!BothDecoders() || _attackIndex < 0) {
        const double length = Recovery && Recovery->Length > 0.01 ? Recovery->Length : FallbackSeconds * 0.5;
        if (Now() - _recoveryStarted >= length) _mode = Mode::Base;
        return;
    }
    const int recoveryIndex = 1 - _attackIndex;
    BackdropDecoder& recovery = *_decoders[recoveryIndex];
    if (_recoveryStarting) {
        if (!recovery.IsPrepared()) return;
        recovery.Play();
        _recoveryStarting = false;
        _recoveryWaitingFrame = true;
        return;
    }
    if (_recoveryWaitingFrame) {
        if (recovery.Frame() < 0) return;
        _recoveryWaitingFrame = false;
        Present(recoveryIndex);
        // The loop gets ready on the attack's decoder, for the return.
        BackdropDecoder& attack = *_decoders[_attackIndex];
        attack.Stop();
        Assign(_attackIndex, Loop, true);
        attack.Prepare();
        return;
    }
    if (!AtEnd(recovery)) return;
    _holdingFrame = true;
    ReturnToBase(AttackFade);
}

void BossBackdrop::ReturnToBase(float fade) {
    _mode = Mode::Base;
    ClearVariation();
    _lastFrame = -1;
    if (_live < 0 || !HasDecoders() || !Loop) return;
    const int index = 1 - _live;
    BackdropDecoder& decoder = *_decoders[index];
    if (!SameClip(decoder.Clip(), Loop) || !decoder.IsPrepared()) {
        decoder.Stop();
        Assign(index, Loop, true);
    }
    decoder.Play();
    _baseIndex = _returnIndex = index;
    _returnFade = fade;
    // The cross-fade waits for the loop's first picture; the held picture stays until then.
    _returning = true;
}

void BossBackdrop::Watchdog() {
    if (_transitioning || _presenting < 0 || _blendIndex >= 0 || _live < 0 || !Loop) return;
    if (_attackStarting || _attackWaitingFrame || _recoveryStarting || _recoveryWaitingFrame || _returning ||
        _variationStarting)
        return;
    BackdropDecoder& shown = *_decoders[_presenting];
    if (shown.IsPlaying() || _holdingFrame) return;
    if (shown.IsPaused()) {
        if (_mode == Mode::Attack && Frozen) return;
        shown.Play();
        _attackPaused = false;
        return;
    }
    if (SameClip(_brokenLoop, Loop)) return;
    ++_stalls;
    Engine::Log::Warning(std::string("[Ombrel] The boss's picture stalled in ") + ModeName(_mode) + "; back to the base.");
    _mode = Mode::Base;
    ClearVariation();
    BackdropDecoder& live = *_decoders[_live];
    live.Stop();
    Assign(_live, Loop, true);
    // A fresh try: failing again before any picture gives the loop up.
    _shown[_live] = false;
    live.Play();
    Present(_live);
    _lastFrame = -1;
    _baseIndex = _live;
}

Engine::Routine BossBackdrop::Transition(ClipRef once, std::optional<BossLook> next, std::function<bool()> cleared) {
    // Nothing of the backdrop is touched after the start, so a caller that outlives it is safe.
    const Engine::RoutineHandle steps = StartRoutine(TransitionSteps(std::move(once), std::move(next), std::move(cleared)));
    co_await steps;
}

Engine::Routine BossBackdrop::TransitionSteps(ClipRef once, std::optional<BossLook> next, std::function<bool()> cleared) {
    _transitioning = true;
    _phase = TransitionPhase::Waiting;
    _skip = false;
    ++_transitions;
    _shotProgress = 0;
    _mode = Mode::Base;
    ClearSequence();
    _holdingFrame = false;
    EndCrossFade();

    const double length = once && once->Length > 0.01 ? once->Length : FallbackSeconds;
    const bool decoded = once && Motion && !GetWorld().Build().IsHeadless() && Still;
    double start = Now();
    const ClipRef nextLoop = next ? next->Loop : nullptr;
    auto isCleared = [&cleared] { return !cleared || cleared(); };
    auto waiting = [this](double since, double cap) { return !_skip && Now() - since < cap; };

    bool shotPlayed = false;
    if (decoded) {
        EnsureBand(once);
        EnsureDecoders(once);
        const int shot = _live >= 0 ? 1 - _live : 0;
        BackdropDecoder& shotDecoder = *_decoders[shot];
        Assign(shot, once, false);
        shotDecoder.Prepare();
        while (!shotDecoder.IsPrepared() && waiting(start, PrepareCap)) co_await Engine::NextFrame();
        if (shotDecoder.IsPrepared()) {
            shotPlayed = true;
            const int from = Moving() ? _presenting : -1;
            std::int64_t last = from >= 0 ? _decoders[from]->Frame() : -1;
            start = Now();
            // Cut on a wrap of the loop, once the board is clear, so the old boss never jumps.
            while (!_skip && Now() - start <= ClearAndWrapCap) {
                bool ready = isCleared();
                if (from >= 0 && _decoders[from]->IsLooping()) {
                    const BackdropDecoder& loop = *_decoders[from];
                    const std::int64_t frame = loop.Frame();
                    const bool wrapped =
                        frame >= 0 && (frame >= static_cast<std::int64_t>(loop.FrameCount()) - 1 || frame < last);
                    last = frame;
                    ready = ready && wrapped;
                }
                if (ready) break;
                co_await Engine::NextFrame();
            }
            _phase = TransitionPhase::Shot;
            shotDecoder.Play();
            start = Now();
            while (shotDecoder.Frame() < 0 && waiting(start, FirstFrameCap)) co_await Engine::NextFrame();
            Present(shot);
            if (from >= 0 && from != shot) _decoders[from]->Stop();
            const int nextIndex = nextLoop ? 1 - shot : -1;
            if (nextIndex >= 0) {
                Assign(nextIndex, nextLoop, true);
                _decoders[nextIndex]->Prepare();
            }
            while (waiting(start, length + ShotOverrun)) {
                const std::int64_t frame = shotDecoder.Frame();
                const auto count = static_cast<std::int64_t>(shotDecoder.FrameCount());
                if (frame <= 0 || count < 2) {
                    _shotProgress = Engine::Clamp01(static_cast<float>((Now() - start) / length));
                } else {
                    _shotProgress = Engine::Clamp01(static_cast<float>(double(frame) / double(count - 1)));
                }
                if (frame > 0 && !(frame < count - 1 && shotDecoder.IsPlaying())) break;
                co_await Engine::NextFrame();
            }
            _shotProgress = 1;
            _phase = TransitionPhase::Next;
            if (nextIndex >= 0) {
                BackdropDecoder& loop = *_decoders[nextIndex];
                loop.Play();
                start = Now();
                while (loop.Frame() < 0 && waiting(start, FirstFrameCap)) co_await Engine::NextFrame();
                Present(nextIndex);
                _lastFrame = -1;
                _baseIndex = nextIndex;
            }
            shotDecoder.Stop();
        }
    }
    if (!shotPlayed) {
        while (!isCleared() && waiting(start, StillPathClearCap)) co_await Engine::NextFrame();
        _phase = TransitionPhase::Shot;
        start = Now();
        while (waiting(start, length)) {
            _shotProgress = Engine::Clamp01(static_cast<float>((Now() - start) / length));
            co_await Engine::NextFrame();
        }
        _shotProgress = 1;
        _phase = TransitionPhase::Next;
    }
    // Finished before the new scene is set, so a next look without a loop also stops the old pictures.
    _transitioning = false;
    _phase = TransitionPhase::None;
    if (next) {
        SetScene(&*next);
    } else {
        SetScene(Still, nullptr);
    }
}

}  // namespace Ombrel::Game
