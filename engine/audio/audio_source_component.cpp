/*
 * Ties one lazily made sound source to its component, taking the audio device from the world.
 */
#include "engine/audio/audio_source_component.h"

#include "engine/audio/audio_device.h"
#include "engine/runtime/world.h"

namespace Ombrel::Engine {

AudioSource& AudioSourceComponent::Source() {
    if (!_source) _source.emplace(GetWorld().Service<AudioDevice>());
    return *_source;
}

void AudioSourceComponent::OnDisable() {
    // The source keeps its clip and volume; a later Play starts over.
    if (_source) _source->Stop();
}

}  // namespace Ombrel::Engine
