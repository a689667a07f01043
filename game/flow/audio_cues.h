#pragma once
// The board scene's short sound cues, one shot each over whatever sounds already. The same cue asked
// for again within MinGap (unscaled time) is dropped, so a burst of events does not stack one sound.

#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Engine {
class AudioClip;
class AudioSource;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

class AudioCues : public Engine::Component {
  public:
    Engine::Shared<Engine::AudioClip> StoneMoved, MoveRefused, PatternBound, PatternResolved, SpecialForged,
        ComboDetonate, Cascade, Reshuffle, UnlockTick, QuickTelegraph, HeavyTelegraph, PreImpactQuick,
        PreImpactHeavy, ThreatPlaced, ThreatAnswered, CorruptedStone, BossSpawn, BossDefeated,
        StageTransition, AttackFired, AttackLanded, CastMomentum, CastGuard, CastEssence, CastMana,
        CastResonance, PoolIgnite, PoolGather, StrikeSlash, StrikeLightning, Heal, PlayerDeath;

    // How long before a threat lands its pre-impact cue sounds.
    int PreImpactLeadMs = 400;
    // The one-shot volume.
    float Volume = 0.8f;
    // Seconds within which a repeat of the same cue is dropped.
    float MinGap = 0.05f;

    // Cues played so far, and the last one.
    int Played = 0;
    Engine::Shared<Engine::AudioClip> LastPlayed;

    // A missing clip is skipped silently.
    // Virtual so a test can listen to every cue.
    virtual void Play(const Engine::Shared<Engine::AudioClip>& clip);

  protected:
    void Awake() override;

  private:
    Engine::AudioSource* _source = nullptr;
    Engine::Shared<Engine::AudioClip> _last;
    double _lastAt = 0;
};

}  // namespace Ombrel::Game
