/*
 * Plays clips as one-shots through one audio source, found or added at Awake, and drops quick
 * repeats of the clip played last.
 */
#include "game/flow/audio_cues.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_component.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

void AudioCues::Awake() {
    auto* component = GetComponent<Engine::AudioSourceComponent>();
    if (!component) component = &Owner().AddComponent<Engine::AudioSourceComponent>();
    _source = &component->Source();
}

void AudioCues::Play(const Engine::Shared<Engine::AudioClip>& clip) {
    if (!clip || !_source) return;
    const double now = GetWorld().GetTime().UnscaledTimeSinceStart();
    // A dropped repeat leaves _lastAt alone, so with a gap of 0.05 a clip asked for at 0, 0.03 and
    // 0.06 sounds twice.
    if (clip == _last && now - _lastAt < MinGap) return;
    _last = clip;
    _lastAt = now;
    LastPlayed = clip;
    ++Played;
    _source->PlayOneShot(*clip, Volume);
}

}  // namespace Ombrel::Game
