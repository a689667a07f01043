#pragma once
// The music: a title piece, a board piece and a quiet ambient bed under the board piece, faded and
// cross-faded by volume on unscaled time. The first bed to wake lives for the whole process, so the
// music never restarts on a scene change; a later scene's bed only tells it which piece it wants.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/shared.h"

namespace Ombrel::Engine {
class AudioClip;
class AudioSource;
class AudioSourceComponent;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

class AudioBed : public Engine::Component {
  public:
    enum class Piece : std::uint8_t { Title = 0, Board = 1 };

    static constexpr std::string_view PrefKey = "ombrel.music";
    // The bed kept across scenes, or none.
    static inline Engine::Ref<AudioBed> Live;

    // The three loops; a missing one gives no source and is skipped everywhere.
    Engine::Shared<Engine::AudioClip> TitleMusic, BoardMusic, Ambient;
    // The piece this scene's bed asks for.
    Piece Wanted = Piece::Board;
    float TitleVolume = 0.85f;
    float MusicVolume = 0.7f;
    float AmbientVolume = 0.12f;
    // Seconds for a piece coming in, and one going out, to move a full volume unit.
    float FadeIn = 2.5f;
    float CrossFade = 1.2f;
    // The factor on the board piece while ducked, and the seconds for it to move a full unit down and back.
    float DuckTo = 0.45f;
    float DuckIn = 0.25f;
    float DuckOut = 0.8f;
    // The ambient bed's share of its volume when no weave is open.
    float StructureFloor = 0.35f;

    // Set by the director: ducked while a resolution plays; the open weave's size, 0..1.
    bool Ducked = false;
    float Structure = 0;
    bool MusicOn = true;
    Piece Current = Piece::Board;
    Engine::Event<> Changed;

    // Switches to a piece, which starts from its beginning; the old one fades out.
    void Play(Piece piece);
    void SwitchMusic();
    // Stored without a flush; off pauses the current piece where it is.
    void SetMusic(bool on);
    void Duck(bool on) { Ducked = on; }
    void SetStructure(float share);
    // The current piece sounds as it should (missing sources and music off count as sounding).
    bool Playing() const;
    float CurrentTarget() const;

    // The sources, for whoever needs to look (none when the clip is missing, or once its component is
    // destroyed).
    Engine::AudioSource* TitleSource() const { return SourceOf(_title); }
    Engine::AudioSource* BoardSource() const { return SourceOf(_board); }
    Engine::AudioSource* AmbientSource() const { return SourceOf(_ambient); }
    float DuckFactor() const { return _duck; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    using SourceRef = Engine::Ref<Engine::AudioSourceComponent>;
    SourceRef MakeSource(const Engine::Shared<Engine::AudioClip>& clip);
    static Engine::AudioSource* SourceOf(const SourceRef& source);
    Engine::AudioSource* SourceOf(Piece piece) const {
        return SourceOf(piece == Piece::Board ? _board : _title);
    }
    void Open(Piece piece);
    void ShowState();
    // Moves a source's volume toward v by dt / seconds (at once when seconds <= 0).
    static void Follow(Engine::AudioSource* source, float v, float seconds, float dt);
    static void Rest(Engine::AudioSource* source);

    SourceRef _title, _board, _ambient;
    float _duck = 1;
};

}  // namespace Ombrel::Game
