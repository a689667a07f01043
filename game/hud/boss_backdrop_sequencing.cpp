// Which clip the boss backdrop plays when: idle variations, the attack and its recovery, the watchdog and
// the transition between bosses.
#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/math/animation_math.h"
#include "engine/runtime/shared.h"
#include "engine/runtime/world.h"
#include "game/hud/boss_backdrop.h"

namespace Ombrel::Game {

namespace {

// Caps on the transition's waits, in seconds.
constexpr double PrepareCap = 6;
// One cap covers both conditions, the clear board and the wrap. When it runs out, the cut to the
// one-shot clip happens anyway.
constexpr double ClearAndWrapCap = 30;
// Used twice: for the one-shot clip's first picture and for the next loop's.
constexpr double FirstFrameCap = 2;
// Added to the clip's length, so a 4 s clip may take up to 5.5 s before the transition moves on
// without its last picture.
constexpr double ShotOverrun = 1.5;
constexpr double StillPathClearCap = 10;

const char* ModeName(BossBackdrop::Mode mode) {
    switch (mode) {
        case BossBackdrop::Mode::Base:
            return "Base";
        case BossBackdrop::Mode::Variation:
            return "Variation";
        case BossBackdrop::Mode::Attack:
            return "Attack";
        case BossBackdrop::Mode::Recovery:
            return "Recovery";
    }
    return "Base";
}

}  // namespace

// Frame 0 and negative frames never count as the end, so a clip that is only opening is not taken
// for a finished one. With 48 frames the end is frame 47, or any later stop than frame 0; a paused
// decoder is not stopped.
bool BossBackdrop::AtEnd(const BackdropDecoder& decoder) {
    const std::int64_t frame = decoder.Frame();
    const bool stopped = !decoder.IsPlaying() && !decoder.IsPaused();
    return frame > 0 && (frame >= static_cast<std::int64_t>(decoder.FrameCount()) - 1 || stopped);
}

// Leaves the mode, the held picture and the cross-fade alone; TransitionSteps resets those itself
// beside this call.
void BossBackdrop::ClearSequence() {
    ClearVariation();
    _attack.Starting = _attack.WaitingFrame = _attack.Paused = false;
    _recovery.Starting = _recovery.WaitingFrame = false;
    _return.Pending = false;
}

float BossBackdrop::AttackLeadSeconds() const {
    return Scenery.Attack && Scenery.Attack->Length > 0.01 ? static_cast<float>(Scenery.Attack->Length)
                                                           : FallbackSeconds;
}

// Started already lies offset seconds in the past. With a 2 s lead begun at time 10 with an offset
// of 0.5, Started is 9.5 and this turns true at 11.5, later by however long the game was frozen.
// The small tolerance absorbs rounding.
bool BossBackdrop::Holding() const {
    return _mode == Mode::Attack &&
           Now() - _attack.Started - _attack.FrozenFor >= AttackLeadSeconds() - 0.001;
}

// Advances the current mode by at most one step per call. A running transition drives both
// decoders itself, so nothing here may touch them meanwhile.
void BossBackdrop::DriveClips(float dt) {
    if (_transition.Running) return;
    switch (_mode) {
        case Mode::Base:
            if (!BothDecoders()) return;
            if (_return.Pending) {
                // A negative frame means no picture yet. Fading now would fade to nothing, so the
                // old picture stays up until the loop delivers.
                if (_decoders[_return.Index]->Frame() < 0) return;
                _return.Pending = false;
                CrossFade(_return.Index, _return.Fade);
                // The loop may have just started afresh, so an older frame number would make the
                // next comparison look like a wrap.
                _variation.LastFrame = -1;
                return;
            }
            Vary();
            return;
        case Mode::Variation:
            DriveVariation();
            return;
        case Mode::Attack:
            DriveAttack(dt);
            return;
        case Mode::Recovery:
            DriveRecovery();
            return;
    }
}

// Works over many calls: one cues a clip on the spare decoder, later ones watch the loop's frame
// number, and a wrap may then start the cued clip. Starting at the wrap lets the variation follow
// the loop's last picture.
void BossBackdrop::Vary() {
    // An idle that failed before its first picture is not tried again with this look.
    const auto usable = [this](const Engine::Shared<Engine::VideoClip>& clip) {
        return clip && std::none_of(_watchdog.BrokenIdles.begin(), _watchdog.BrokenIdles.end(),
                                    [&](const Engine::Shared<Engine::VideoClip>& broken) {
                                        return SameClip(broken, clip);
                                    });
    };
    const bool idle = usable(Scenery.Idle), alt = usable(Scenery.IdleAlt);
    // During a cross-fade both decoders are on show, so neither is free to be given another clip.
    if ((!idle && !alt) || _variation.BaseIndex < 0 || _crossFade.Index >= 0) return;
    BackdropDecoder& base = *_decoders[_variation.BaseIndex];
    if (!base.IsPlaying()) return;
    BackdropDecoder& other = *_decoders[1 - _variation.BaseIndex];
    if (!_variation.Ready) {
        const Engine::Shared<Engine::VideoClip>& clip = !idle  ? Scenery.IdleAlt
                                                        : !alt ? Scenery.Idle
                                                        : GetWorld().GetRandom().Value() < 0.5f
                                                            ? Scenery.Idle
                                                            : Scenery.IdleAlt;
        other.Stop();
        Assign(1 - _variation.BaseIndex, clip, false);
        other.Prepare();
        _variation.Ready = true;
        _variation.LastFrame = base.Frame();
        return;
    }
    const std::int64_t frame = base.Frame();
    // The first valid frame only sets the mark to compare with; a wrap needs two readings.
    if (frame < 0 || _variation.LastFrame < 0) {
        _variation.LastFrame = frame;
        return;
    }
    // The frame number drops only when the loop starts over, for example from 118 to 2.
    const bool wrapped = frame < _variation.LastFrame;
    _variation.LastFrame = frame;
    // A clip not prepared by this wrap stays cued and gets its chance at a later one.
    if (!wrapped || !other.IsPrepared()) return;
    // With a chance of 0.45, a draw of 0.3 plays the variation and 0.7 does not. After a refusal
    // Ready stays set, so the same clip waits for the next wrap.
    if (GetWorld().GetRandom().Value() > VariationChance) return;
    other.Play();
    _variation.Starting = true;
    _mode = Mode::Variation;
}

bool BossBackdrop::VariationFailed() const {
    if (_mode != Mode::Variation || !_variation.Starting || _variation.BaseIndex < 0 || !BothDecoders())
        return false;
    const BackdropDecoder& other = *_decoders[1 - _variation.BaseIndex];
    return other.Frame() < 0 && !other.IsPlaying() && !other.IsPaused();
}

// First waits for the variation's opening picture and fades to it, then waits for its end and
// fades back to the loop's decoder.
void BossBackdrop::DriveVariation() {
    if (!BothDecoders() || _variation.BaseIndex < 0) {
        _mode = Mode::Base;
        return;
    }
    const int variation = 1 - _variation.BaseIndex;
    BackdropDecoder& other = *_decoders[variation];
    if (_variation.Starting) {
        if (other.Frame() < 0) return;
        _variation.Starting = false;
        CrossFade(variation, VariationFade);
        ++_variation.Alternations;
        return;
    }
    if (!AtEnd(other)) return;
    CrossFade(_variation.BaseIndex, VariationFade);
    _mode = Mode::Base;
    // Makes Vary choose and cue a new clip. It does so only once the fade back is over, so the
    // variation is not cut off while still visible.
    _variation.Ready = false;
    _variation.LastFrame = -1;
}

// May interrupt a variation. The clock and the count start even without a clip or decoders, so
// Holding and Land work on time alone; Index then stays -1, which the other attack and recovery
// steps read as nothing to play.
void BossBackdrop::BeginAttack(float offsetSeconds) {
    if (_transition.Running || _mode == Mode::Attack || _mode == Mode::Recovery) return;
    _mode = Mode::Attack;
    ++_attack.Count;
    ClearVariation();
    _attack.FrozenFor = 0;
    _attack.Paused = false;
    _return.Pending = false;
    _attack.Index = -1;
    const double offset = std::max(offsetSeconds, 0.0f);
    _attack.Started = Now() - offset;
    if (!Scenery.Attack || _live < 0 || !HasDecoders()) return;
    // The clip opens on the decoder that is not live, so the present picture stays up while it
    // prepares.
    _attack.Index = 1 - _live;
    Assign(_attack.Index, Scenery.Attack, false);
    _decoders[_attack.Index]->Prepare();
    _attack.Offset = offset;
    _attack.Starting = true;
}

// Runs through three stages: preparing, waiting for the first picture, then playing until the last
// picture is held. Land ends any of them.
void BossBackdrop::DriveAttack(float dt) {
    // Counted before the decoder checks, so that Holding leaves out frozen time for an attack
    // without a clip too.
    if (Frozen) _attack.FrozenFor += dt;
    if (!BothDecoders() || _attack.Index < 0) return;
    BackdropDecoder& attack = *_decoders[_attack.Index];
    if (_attack.Starting) {
        if (!attack.IsPrepared()) return;
        attack.Play();
        if (_attack.Offset > 0.02) attack.Seek(_attack.Offset);
        _attack.Starting = false;
        _attack.WaitingFrame = true;
        return;
    }
    if (_attack.WaitingFrame) {
        if (attack.Frame() < 0) return;
        _attack.WaitingFrame = false;
        CrossFade(_attack.Index, AttackFade);
        // A freeze that began while the clip was opening takes effect only here, after the first
        // picture exists.
        if (Frozen) {
            attack.Pause();
            _attack.Paused = true;
        }
        return;
    }
    // Once the last picture is held, the clip is neither resumed nor paused; Land clears the flag.
    if (_holdingFrame) return;
    const bool lastShown =
        attack.Frame() > 0 && attack.Frame() >= static_cast<std::int64_t>(attack.FrameCount()) - 1;
    if (lastShown || (!attack.IsPlaying() && !attack.IsPaused())) {
        // The clip has run its lead: its last picture waits for the step to land.
        _holdingFrame = true;
        return;
    }
    if (!Frozen && _attack.Paused) {
        attack.Play();
        _attack.Paused = false;
    } else if (Frozen && !_attack.Paused) {
        attack.Pause();
        _attack.Paused = true;
    }
}

// Three ways on from here: without an attack decoder DriveRecovery just times the recovery, with a
// recovery clip it is cued, and without one the loop returns straight away.
void BossBackdrop::Land() {
    if (_mode != Mode::Attack) return;
    _mode = Mode::Recovery;
    ++_recovery.Landings;
    _recovery.Started = Now();
    _recovery.Starting = false;
    // An attack still opening is dropped, or its flags would keep the watchdog away for good.
    _attack.Starting = _attack.WaitingFrame = false;
    _holdingFrame = false;
    if (_attack.Index < 0 || !HasDecoders()) return;
    if (Scenery.Recovery) {
        // The recovery takes the decoder the attack did not use, so the attack's last picture
        // stays visible until the recovery has one of its own.
        const int recovery = 1 - _attack.Index;
        _decoders[recovery]->Stop();
        Assign(recovery, Scenery.Recovery, false);
        _decoders[recovery]->Prepare();
        _recovery.Starting = true;
        return;
    }
    ReturnToBase(AttackFade);
}

void BossBackdrop::DriveRecovery() {
    if (!BothDecoders() || _attack.Index < 0) {
        // Without decoders the mode still lasts as long as the clip would, or half of
        // FallbackSeconds, 2 s by default, so the mode's timing does not depend on video.
        const double length = Scenery.Recovery && Scenery.Recovery->Length > 0.01 ? Scenery.Recovery->Length
                                                                                  : FallbackSeconds * 0.5;
        if (Now() - _recovery.Started >= length) _mode = Mode::Base;
        return;
    }
    const int recoveryIndex = 1 - _attack.Index;
    BackdropDecoder& recovery = *_decoders[recoveryIndex];
    if (_recovery.Starting) {
        if (!recovery.IsPrepared()) return;
        recovery.Play();
        _recovery.Starting = false;
        _recovery.WaitingFrame = true;
        return;
    }
    if (_recovery.WaitingFrame) {
        if (recovery.Frame() < 0) return;
        _recovery.WaitingFrame = false;
        // Shown outright rather than cross-faded, which frees the attack's decoder at once for the
        // loop.
        Present(recoveryIndex);
        // The loop gets ready on the attack's decoder, for the return.
        BackdropDecoder& attack = *_decoders[_attack.Index];
        attack.Stop();
        Assign(_attack.Index, Scenery.Loop, true);
        attack.Prepare();
        return;
    }
    if (!AtEnd(recovery)) return;
    // To the watchdog an ended decoder looks like a stalled one; marking the picture as held keeps
    // it from stepping in.
    _holdingFrame = true;
    ReturnToBase(AttackFade);
}

// Starts the loop on the decoder that is not live and leaves the fade to DriveClips. The mode is
// Base from this moment, though the old clip's last picture may still be showing.
void BossBackdrop::ReturnToBase(float fade) {
    _mode = Mode::Base;
    ClearVariation();
    _variation.LastFrame = -1;
    if (_live < 0 || !HasDecoders() || !Scenery.Loop) return;
    const int index = 1 - _live;
    BackdropDecoder& decoder = *_decoders[index];
    // A loop already prepared there, as DriveRecovery arranges, is reused instead of being opened
    // again.
    if (!SameClip(decoder.Clip(), Scenery.Loop) || !decoder.IsPrepared()) {
        decoder.Stop();
        Assign(index, Scenery.Loop, true);
    }
    decoder.Play();
    _variation.BaseIndex = _return.Index = index;
    _return.Fade = fade;
    // The cross-fade waits for the loop's first picture; the held picture stays until then.
    _return.Pending = true;
}

void BossBackdrop::Watchdog() {
    if (_transition.Running || _presenting < 0 || _crossFade.Index >= 0 || _live < 0 || !Scenery.Loop) return;
    // Must come before the check on Starting below: a variation that stopped before its first
    // picture still has that flag set and would otherwise be passed over.
    if (VariationFailed()) {
        // The loop never stopped beneath it: only the variation is given up, and the look varies on.
        ++_watchdog.Stalls;
        Engine::Log::Warning("[Ombrel] The boss's picture stalled in Variation; back to the base.");
        _watchdog.BrokenIdles.push_back(_decoders[1 - _variation.BaseIndex]->Clip());
        _mode = Mode::Base;
        ClearVariation();
        _variation.LastFrame = -1;
        return;
    }
    // A clip that is still opening has no picture to judge, so the watchdog waits for these stages
    // to finish.
    if (_attack.Starting || _attack.WaitingFrame || _recovery.Starting || _recovery.WaitingFrame ||
        _return.Pending || _variation.Starting)
        return;
    BackdropDecoder& shown = *_decoders[_presenting];
    if (shown.IsPlaying() || _holdingFrame) return;
    if (shown.IsPaused()) {
        // A frozen attack is the one pause that is meant to last; any other is resumed.
        if (_mode == Mode::Attack && Frozen) return;
        shown.Play();
        _attack.Paused = false;
        return;
    }
    // A loop already given up is not reopened, until the scene has a different one.
    if (SameClip(_watchdog.BrokenLoop, Scenery.Loop)) return;
    ++_watchdog.Stalls;
    Engine::Log::Warning(std::string("[Ombrel] The boss's picture stalled in ") + ModeName(_mode) +
                         "; back to the base.");
    _mode = Mode::Base;
    ClearVariation();
    BackdropDecoder& live = *_decoders[_live];
    live.Stop();
    Assign(_live, Scenery.Loop, true);
    // A fresh try: failing again before any picture gives the loop up.
    _shown[_live] = false;
    live.Play();
    Present(_live);
    _variation.LastFrame = -1;
    // The restarted loop becomes the base, so Vary cues its next idle on the other decoder.
    _variation.BaseIndex = _live;
}

Engine::Routine BossBackdrop::Transition(Engine::Shared<Engine::VideoClip> once, std::optional<BossLook> next,
                                         std::function<bool()> cleared) {
    // Nothing of the backdrop is touched after the start, so a caller that outlives it is safe.
    const Engine::RoutineHandle steps =
        StartRoutine(TransitionSteps(std::move(once), std::move(next), std::move(cleared)));
    co_await steps;
}

Engine::Routine BossBackdrop::TransitionSteps(Engine::Shared<Engine::VideoClip> once,
                                              std::optional<BossLook> next, std::function<bool()> cleared) {
    // While this is set, DriveClips, Watchdog and BeginAttack return at once, leaving both
    // decoders to this routine.
    _transition.Running = true;
    _transition.Phase = TransitionPhase::Waiting;
    _transition.Skip = false;
    ++_transition.Count;
    _transition.ShotProgress = 0;
    _mode = Mode::Base;
    ClearSequence();
    _holdingFrame = false;
    EndCrossFade();

    const double length = once && once->Length > 0.01 ? once->Length : FallbackSeconds;
    // When any of these is missing, the transition runs on the clock alone, with the same phases
    // and length over the still.
    const bool decoded = once && Motion && !GetWorld().Build().IsHeadless() && Scenery.Still;
    double start = Now();
    const Engine::Shared<Engine::VideoClip> nextLoop = next ? next->Loop : nullptr;
    auto isCleared = [&cleared] { return !cleared || cleared(); };
    // Skip makes this false for every later wait as well, so the remaining steps run through
    // without pausing.
    auto waiting = [this](double since, double cap) { return !_transition.Skip && Now() - since < cap; };

    bool shotPlayed = false;
    if (decoded) {
        EnsureBand(once);
        EnsureDecoders(once);
        // Prepared on the decoder that is not live, so the old boss keeps moving until the cut.
        const int shot = _live >= 0 ? 1 - _live : 0;
        BackdropDecoder& shotDecoder = *_decoders[shot];
        Assign(shot, once, false);
        shotDecoder.Prepare();
        while (!shotDecoder.IsPrepared() && waiting(start, PrepareCap)) co_await Engine::NextFrame();
        if (shotDecoder.IsPrepared()) {
            shotPlayed = true;
            // Without a moving picture there is no wrap to wait for, and a clear board is enough.
            const int from = Moving() ? _presenting : -1;
            std::int64_t last = from >= 0 ? _decoders[from]->Frame() : -1;
            start = Now();
            // Cut on a wrap of the loop, once the board is clear, so the old boss never jumps.
            while (!_transition.Skip && Now() - start <= ClearAndWrapCap) {
                bool ready = isCleared();
                if (from >= 0 && _decoders[from]->IsLooping()) {
                    const BackdropDecoder& loop = *_decoders[from];
                    const std::int64_t frame = loop.Frame();
                    // The last frame counts as a wrap too, as does a drop in the frame number,
                    // which catches a last frame that fell between two checks.
                    const bool wrapped =
                        frame >= 0 &&
                        (frame >= static_cast<std::int64_t>(loop.FrameCount()) - 1 || frame < last);
                    last = frame;
                    ready = ready && wrapped;
                }
                if (ready) break;
                co_await Engine::NextFrame();
            }
            _transition.Phase = TransitionPhase::Shot;
            shotDecoder.Play();
            start = Now();
            while (shotDecoder.Frame() < 0 && waiting(start, FirstFrameCap)) co_await Engine::NextFrame();
            Present(shot);
            // Stopped only after the shot is presented; its decoder is then given the next boss's
            // loop, which prepares while the shot plays.
            if (from >= 0 && from != shot) _decoders[from]->Stop();
            const int nextIndex = nextLoop ? 1 - shot : -1;
            if (nextIndex >= 0) {
                Assign(nextIndex, nextLoop, true);
                _decoders[nextIndex]->Prepare();
            }
            while (waiting(start, length + ShotOverrun)) {
                const std::int64_t frame = shotDecoder.Frame();
                const auto count = static_cast<std::int64_t>(shotDecoder.FrameCount());
                // Until there is a usable frame number and count, progress follows the clock.
                // After that it follows the pictures: frame 24 of 50 gives 24/49, about 0.49.
                if (frame <= 0 || count < 2) {
                    _transition.ShotProgress = Engine::Clamp01(static_cast<float>((Now() - start) / length));
                } else {
                    _transition.ShotProgress =
                        Engine::Clamp01(static_cast<float>(double(frame) / double(count - 1)));
                }
                // Ends on the last frame, or earlier if the decoder stops after showing more than
                // its first picture.
                if (frame > 0 && !(frame < count - 1 && shotDecoder.IsPlaying())) break;
                co_await Engine::NextFrame();
            }
            _transition.ShotProgress = 1;
            _transition.Phase = TransitionPhase::Next;
            if (nextIndex >= 0) {
                BackdropDecoder& loop = *_decoders[nextIndex];
                loop.Play();
                start = Now();
                while (loop.Frame() < 0 && waiting(start, FirstFrameCap)) co_await Engine::NextFrame();
                Present(nextIndex);
                _variation.LastFrame = -1;
                _variation.BaseIndex = nextIndex;
            }
            // The shot's last picture stays up until the next loop has been presented.
            shotDecoder.Stop();
        }
    }
    // Also reached when the clip was not prepared in time. The start time is not reset, so after
    // the full 6 s of preparing only 4 s of the 10 s cap remain for the board to clear.
    if (!shotPlayed) {
        while (!isCleared() && waiting(start, StillPathClearCap)) co_await Engine::NextFrame();
        _transition.Phase = TransitionPhase::Shot;
        start = Now();
        while (waiting(start, length)) {
            _transition.ShotProgress = Engine::Clamp01(static_cast<float>((Now() - start) / length));
            co_await Engine::NextFrame();
        }
        _transition.ShotProgress = 1;
        _transition.Phase = TransitionPhase::Next;
    }
    // Finished before the new scene is set, so a next look without a loop also stops the old pictures.
    _transition.Running = false;
    _transition.Phase = TransitionPhase::None;
    if (next) {
        // The next loop is already running by now, so setting the look carries it on without a
        // cut.
        SetScene(&*next);
    } else {
        SetScene(Scenery.Still, nullptr);
    }
}

}  // namespace Ombrel::Game
