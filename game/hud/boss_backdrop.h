#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/shared.h"
#include "game/hud/backdrop_decoder.h"
#include "game/hud/boss_look.h"

namespace Ombrel::Game {

// The moving picture behind the board: the scene's still, the boss's looping clip over its upper part,
// and short coloured washes when the boss tells, releases or is hit. The still always carries the scene;
// the video band shows only while a decoder actually delivers pictures.
//
// Children: "Frame" (the still), "Wash" (a white sprite tinted per wash), and under "Frame" the band's
// two mesh renderers "Loop" (the shown decoder) and "Blend" (the decoder being faded in).
//
// Which clip plays when: the loop, with an idle variation cut in at some of its wraps; the attack clip led
// in ahead of a boss step so that it ends as the step lands, then the recovery clip and back to the loop;
// a watchdog that restarts a picture that stopped; and, between stages, a transition that plays the fallen
// boss's defeat (or the next boss's appearance) once the board is clear and then takes on the next look.
// Times are scaled time since start and scaled frame deltas.
class BossBackdrop : public Engine::Component {
  public:
    enum class Mode { Base = 0, Variation = 1, Attack = 2, Recovery = 3 };
    enum class TransitionPhase { None = 0, Waiting = 1, Shot = 2, Next = 3 };

    static constexpr int StillOrder = -400;
    static constexpr int LoopOrder = -395;
    static constexpr int BlendOrder = -394;
    static constexpr int WashOrder = -390;

    BossBackdrop();
    ~BossBackdrop() override;

    // Scene content: the still and the clips now shown.
    BossScenery Scenery;

    // Tunables.
    bool Motion = true;             // off: the still alone
    float VariationChance = 0.45f;  // chance of an idle variation at a loop wrap
    float VariationFade = 0.3f;     // s, cross-fade into and out of a variation
    float AttackFade = 0.15f;       // s, cross-fade into the attack clip and back to the loop
    float TelegraphWash = 0.16f;    // peak alphas of the washes
    float ReleaseWash = 0.3f;
    float HitWash = 0.12f;
    float TelegraphSeconds = 0.9f;  // lengths of the washes
    float ReleaseSeconds = 0.35f;
    float HitSeconds = 0.22f;
    float FadeShare = 0.12f;      // share of the band's height over which its lower edge fades out
    float FallbackSeconds = 4;    // length assumed for a missing or zero-length one-shot clip
    float BreathAmount = 0.012f;  // largest extra scale of the breathing
    float BreathPeriod = 2.8f;    // s, one breath (at least 0.1 s is used)
    // World units the still and the wash reach past each edge of the view: more than the camera
    // shake's largest offset (0.22), so a shaken view never shows where the picture ends.
    float Overscan = 0.3f;

    // Set by the director each frame: paused, a stage ending or a resolution playing.
    bool Frozen = false;

    // Copies the look's still and clips, rebuilds and covers the view; nothing for a null look.
    void SetScene(const BossLook* look);
    // A still and a loop alone; the other clips are cleared.
    void SetScene(Engine::Shared<Engine::Sprite> still, Engine::Shared<Engine::VideoClip> loop);
    // Rebuilds the still, wash and band and starts the loop (one already running goes on without a cut).
    void Build();
    // Fits the still and the wash over the main camera's view and Overscan past it, cropping one axis.
    void Cover();
    // Washes; each new one replaces the current one from its start.
    void Telegraph(bool arcane);
    void Release();
    void Hit();

    // The director, when the next boss step is due within AttackLeadSeconds: starts the attack clip
    // offsetSeconds in, so that it ends as the step lands. Ignored while transitioning, attacking or
    // recovering.
    void BeginAttack(float offsetSeconds);
    // The director, when the step landed: the recovery clip, then back to the loop.
    void Land();
    // The change between bosses, for the caller to start: waits until cleared() (none = at once) and the
    // loop has wrapped, plays `once` (or its length over the still), then sets `next` (or the still alone).
    // Its steps run on the backdrop's own routine, so they end with the backdrop whoever waits on them.
    Engine::Routine Transition(Engine::Shared<Engine::VideoClip> once, std::optional<BossLook> next,
                               std::function<bool()> cleared);
    // Ends every wait of a running transition at once.
    void Skip() { _transition.Skip = true; }

    Engine::SpriteRenderer* Frame() const { return _frame; }
    Engine::MeshRenderer* Surface() const { return _surface; }
    Engine::MeshRenderer* Blend() const { return _blend; }
    // Share of the still's height the band covers.
    float LoopBand() const { return _loopBand; }
    // A decoder is presented, has shown a picture and is playing, paused or holding its last picture.
    bool Moving() const;
    float Breath() const { return _breathing.Amount; }
    float WashAlpha() const;
    int Telegraphs() const { return _washing.Telegraphs; }
    Mode CurrentMode() const { return _mode; }
    bool Attacking() const { return _mode == Mode::Attack; }
    bool Recovering() const { return _mode == Mode::Recovery; }
    // The attack has run its lead: its elapsed time (frozen time left out) has reached AttackLeadSeconds.
    bool Holding() const;
    // The attack clip's length, or FallbackSeconds without one.
    float AttackLeadSeconds() const;
    bool Transitioning() const { return _transition.Running; }
    TransitionPhase Phase() const { return _transition.Phase; }
    // 0..1 through the transition's one-shot clip.
    float ShotProgress() const { return _transition.ShotProgress; }
    int Alternations() const { return _variation.Alternations; }
    int Transitions() const { return _transition.Count; }
    int Attacks() const { return _attack.Count; }
    int Landings() const { return _recovery.Landings; }
    int Stalls() const { return _watchdog.Stalls; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Makes a decoder; the engine's video player unless a subclass brings its own.
    virtual std::unique_ptr<BackdropDecoder> MakeDecoder();
    BackdropDecoder* Decoder(int index) const { return _decoders[index].get(); }

  private:
    void EnsureChildren();
    void EnsureBand(const Engine::Shared<Engine::VideoClip>& clip);
    void EnsureDecoders(const Engine::Shared<Engine::VideoClip>& clip);
    bool HasDecoders() const { return _decoders[0] && _decoders[1]; }
    // Gives decoder i a clip and its own target.
    void Assign(int index, const Engine::Shared<Engine::VideoClip>& clip, bool looping);
    void Present(int index);
    void CrossFade(int index, float seconds);
    void AdvanceCrossFade(float dt);
    void EndCrossFade();
    void StopDecoders();
    void StartWash(Engine::Colour colour, float peak, float seconds);
    void UpdateWash(float dt);
    void Breathe(float dt);
    void ClipFailed(int index, const std::string& message);
    double Now() const;
    // Both decoders exist and one is live.
    bool BothDecoders() const { return _live >= 0 && HasDecoders(); }
    void ClearVariation() { _variation.Ready = _variation.Starting = false; }
    // A variation was started and its decoder stopped before it showed a picture.
    bool VariationFailed() const;
    // Forgets every clip change under way, for a mode forced back to the base: a flag left set would keep
    // the watchdog away for good, and a pending return would fade back to a loop no longer wanted.
    void ClearSequence();
    Engine::Routine TransitionSteps(Engine::Shared<Engine::VideoClip> once, std::optional<BossLook> next,
                                    std::function<bool()> cleared);
    void DriveClips(float dt);
    void Vary();
    void DriveVariation();
    void DriveAttack(float dt);
    void DriveRecovery();
    void ReturnToBase(float fade);
    void Watchdog();
    static bool AtEnd(const BackdropDecoder& decoder);

    // What is drawn: the still in its frame, the wash over it, the clip's surface and the band blended on it.
    Engine::SpriteRenderer* _frame = nullptr;
    Engine::SpriteRenderer* _wash = nullptr;
    Engine::MeshRenderer* _surface = nullptr;
    Engine::MeshRenderer* _blend = nullptr;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _blendMaterial;

    // The two decoders the clips play on, each into its own target; one is live, the other cues the next.
    std::array<std::unique_ptr<BackdropDecoder>, 2> _decoders;
    std::array<std::unique_ptr<Engine::RenderTarget>, 2> _targets;
    // Whether decoder i has shown a picture of the clip it was last given.
    std::array<bool, 2> _shown{};
    int _presenting = -1;
    int _live = -1;
    bool _holdingFrame = false;
    // The share of the frame's height the loop's band covers.
    float _loopBand = 1;

    // Which clip plays now: the base loop, a variation, the attack or its recovery.
    Mode _mode = Mode::Base;

    // The cross-fade from the live decoder to another.
    struct CrossFadeState {
        int Index = -1;
        float Age = 0;
        float Seconds = 0;
    };
    CrossFadeState _crossFade;

    // The coloured wash over the picture: a telegraph, a release or a hit.
    struct WashState {
        Engine::Colour Colour = Engine::Colour::White();
        float Peak = 0;
        float Age = 0;
        float Length = 0;
        int Telegraphs = 0;
    };
    WashState _washing;

    // The slow breathing scale of the picture.
    struct BreathState {
        float Amount = 0;
        float Phase = 0;
    };
    BreathState _breathing;

    // The idle variations played at a wrap of the base loop.
    struct VariationState {
        int BaseIndex = -1;
        std::int64_t LastFrame = -1;
        bool Ready = false;
        bool Starting = false;
        int Alternations = 0;
    };
    VariationState _variation;

    // The attack clip, led in ahead of the landing and held while frozen.
    struct AttackState {
        int Index = -1;
        double Started = 0;
        double FrozenFor = 0;
        double Offset = 0;
        bool Starting = false;
        bool WaitingFrame = false;
        bool Paused = false;
        int Count = 0;
    };
    AttackState _attack;

    // The recovery clip after an attack lands.
    struct RecoveryState {
        double Started = 0;
        bool Starting = false;
        bool WaitingFrame = false;
        int Landings = 0;
    };
    RecoveryState _recovery;

    // The fade back to the base loop after a variation or a recovery.
    struct ReturnState {
        bool Pending = false;
        int Index = -1;
        float Fade = 0;
    };
    ReturnState _return;

    // The change from one boss's look to the next.
    struct TransitionState {
        bool Running = false;
        TransitionPhase Phase = TransitionPhase::None;
        float ShotProgress = 0;
        bool Skip = false;
        int Count = 0;
    };
    TransitionState _transition;

    // The watchdog that sends a stalled picture back to the base.
    struct WatchdogState {
        int Stalls = 0;
        // A loop that failed before it showed any picture: the watchdog leaves it alone rather than reopen
        // it every frame.
        Engine::Shared<Engine::VideoClip> BrokenLoop;
        // Idles that were started and failed before their first picture.
        std::vector<Engine::Shared<Engine::VideoClip>> BrokenIdles;
    };
    WatchdogState _watchdog;
};

}  // namespace Ombrel::Game
