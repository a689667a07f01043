/*
 * Runs up to three looping sources on one surviving object and mixes them purely by volume. Play
 * only records the current piece and starts its source; Update then moves each volume toward its
 * target every frame and stops the sources that have faded out. Switching the music off pauses the
 * current piece and leaves the volume targets as they are.
 */
#include "game/flow/audio_bed.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_component.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

namespace {
// A source stopped at this volume or below is not heard stopping.
constexpr float Silent = 0.0001f;

float Toward(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

void AudioBed::Awake() {
    // A later bed hands over its wish and destroys its own object before making any sources, so
    // its clips and volumes are not used.
    if (Live && Live.Get() != this) {
        Live->Play(Wanted);
        GetWorld().Destroy(Owner());
        return;
    }
    Live = this;
    Owner().SetParent(nullptr);
    GetWorld().KeepAcrossLoads(Owner());
    _title = MakeSource(TitleMusic);
    _board = MakeSource(BoardMusic);
    _ambient = MakeSource(Ambient);
    MusicOn = GetWorld().Prefs().GetInt(PrefKey, 1) != 0;
    Current = Wanted;
    Open(Current);
    ShowState();
}

AudioBed::SourceRef AudioBed::MakeSource(const Engine::Shared<Engine::AudioClip>& clip) {
    if (!clip) return {};
    auto& component = Owner().AddComponent<Engine::AudioSourceComponent>();
    Engine::AudioSource& source = component.Source();
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0);
    return component;
}

Engine::AudioSource* AudioBed::SourceOf(const SourceRef& source) {
    return source ? &source->Source() : nullptr;
}

void AudioBed::OnDestroy() {
    // A later bed is destroyed too, and must not clear the reference to the one that lives on.
    if (Live.Get() == this) Live.Reset();
}

void AudioBed::Open(Piece piece) {
    if (Engine::AudioSource* source = SourceOf(piece)) source->Play();
    Engine::AudioSource* ambient = AmbientSource();
    // The ambient loop may still be fading out from the last visit to the board; it then carries
    // on without a restart.
    if (piece == Piece::Board && ambient && !ambient->IsPlaying()) ambient->Play();
}

void AudioBed::Play(Piece piece) {
    if (piece == Current) return;
    Current = piece;
    Open(piece);
    ShowState();
}

// Also runs after Open, so a piece chosen while the music is off is started and paused at once,
// ready for UnPause.
void AudioBed::ShowState() {
    if (Engine::AudioSource* source = SourceOf(Current)) {
        if (!MusicOn && source->IsPlaying()) source->Pause();
        if (MusicOn && !source->IsPlaying()) source->UnPause();
    }
    Changed.Raise();
}

void AudioBed::SetMusic(bool on) {
    MusicOn = on;
    GetWorld().Prefs().SetInt(PrefKey, on ? 1 : 0);
    ShowState();
}

void AudioBed::SwitchMusic() {
    SetMusic(!MusicOn);
}

void AudioBed::SetStructure(float share) {
    Structure = std::clamp(share, 0.0f, 1.0f);
}

bool AudioBed::Playing() const {
    const Engine::AudioSource* source = SourceOf(Current);
    if (!source || !MusicOn) return true;
    if (!source->IsPlaying()) return false;
    if (Current == Piece::Board && Ambient) return AmbientSource() && AmbientSource()->IsPlaying();
    return true;
}

float AudioBed::CurrentTarget() const {
    return Current == Piece::Board ? MusicVolume : TitleVolume;
}

void AudioBed::Follow(Engine::AudioSource* source, float v, float seconds, float dt) {
    if (!source) return;
    // The step is a share of a full unit, so a smaller rise ends sooner: 0 to 0.7 at 2.5 seconds
    // takes 1.75.
    source->SetVolume(seconds <= 0 ? v : Toward(source->Volume(), v, dt / seconds));
}

void AudioBed::Rest(Engine::AudioSource* source) {
    if (source && source->IsPlaying() && source->Volume() <= Silent) source->Stop();
}

void AudioBed::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
    const float duckTime = std::max(Ducked ? DuckIn : DuckOut, 0.01f);
    _duck = Toward(_duck, Ducked ? DuckTo : 1, dt / duckTime);

    const bool title = Current == Piece::Title;
    const bool board = Current == Piece::Board;
    Follow(TitleSource(), title ? TitleVolume : 0, title ? FadeIn : CrossFade, dt);
    const float boardTime = board ? FadeIn : CrossFade;
    Follow(BoardSource(), board ? MusicVolume * _duck : 0, boardTime, dt);
    const float structure = std::clamp(Structure, 0.0f, 1.0f);
    // With Structure at 0 the default target is 0.12 * 0.35 = 0.042, rising to 0.12 at 1.
    Follow(AmbientSource(), board ? AmbientVolume * (StructureFloor + (1 - StructureFloor) * structure) : 0,
           boardTime, dt);

    // Only pieces not current are rested: a piece just started is still near volume 0 and would be
    // stopped.
    if (!title) Rest(TitleSource());
    if (!board) {
        Rest(BoardSource());
        Rest(AmbientSource());
    }
}

}  // namespace Ombrel::Game
