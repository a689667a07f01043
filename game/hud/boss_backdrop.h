#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/component.h"
#include "game/hud/backdrop_decoder.h"
#include "game/hud/boss_look.h"

namespace Ombrel::Game {

// The moving picture behind the board: the scene's still, the boss's looping clip over its upper part,
// and short coloured washes when the boss tells, releases or is hit. The still always carries the scene;
// the video band shows only while a decoder actually delivers pictures.
//
// Children: "Frame" (the still), "Wash" (a white sprite tinted per wash), and under "Frame" the band's
// two mesh renderers "Loop" (the shown decoder) and "Blend" (the decoder being faded in).
class BossBackdrop : public Engine::Component {
  public:
    enum class Mode { Base = 0, Variation = 1, Attack = 2, Recovery = 3 };

    static constexpr int StillOrder = -400;
    static constexpr int LoopOrder = -395;
    static constexpr int BlendOrder = -394;
    static constexpr int WashOrder = -390;

    BossBackdrop();
    ~BossBackdrop() override;

    // Scene content.
    std::shared_ptr<const Engine::Sprite> Still;
    ClipRef Loop;
    ClipRef Idle;
    ClipRef IdleAlt;
    ClipRef Attack;
    ClipRef Recovery;

    // Tunables.
    bool Motion = true;            // off: the still alone
    float VariationChance = 0.45f;  // chance of an idle variation at a loop wrap
    float VariationFade = 0.3f;     // s, cross-fade into and out of a variation
    float AttackFade = 0.15f;       // s, cross-fade into the attack clip and back to the loop
    float TelegraphWash = 0.16f;    // peak alphas of the washes
    float ReleaseWash = 0.3f;
    float HitWash = 0.12f;
    float TelegraphSeconds = 0.9f;  // lengths of the washes
    float ReleaseSeconds = 0.35f;
    float HitSeconds = 0.22f;
    float FadeShare = 0.12f;       // share of the band's height over which its lower edge fades out
    float FallbackSeconds = 4;     // length assumed for a missing or zero-length one-shot clip
    float BreathAmount = 0.012f;   // largest extra scale of the breathing
    float BreathPeriod = 2.8f;     // s, one breath (at least 0.1 s is used)

    // Set by the director each frame: paused, a stage ending or a resolution playing.
    bool Frozen = false;

    // Copies the look's still and clips, rebuilds and covers the view; nothing for a null look.
    void SetScene(const BossLook* look);
    // A still and a loop alone; the other clips are cleared.
    void SetScene(std::shared_ptr<const Engine::Sprite> still, ClipRef loop);
    // Rebuilds the still, wash and band and starts the loop (one already running goes on without a cut).
    void Build();
    // Fits the still and the wash over the main camera's view, cropping one axis.
    void Cover();
    // Washes; each new one replaces the current one from its start.
    void Telegraph(bool arcane);
    void Release();
    void Hit();

    Engine::SpriteRenderer* Frame() const { return _frame; }
    Engine::MeshRenderer* Surface() const { return _surface; }
    Engine::MeshRenderer* Blend() const { return _blend; }
    // Share of the still's height the band covers.
    float LoopBand() const { return _loopBand; }
    // A decoder is presented, has shown a picture and is playing, paused or holding its last picture.
    bool Moving() const;
    float Breath() const { return _breath; }
    float WashAlpha() const;
    int Telegraphs() const { return _telegraphs; }
    Mode CurrentMode() const { return _mode; }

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
    void EnsureBand(const ClipRef& clip);
    void EnsureDecoders(const ClipRef& clip);
    bool HasDecoders() const { return _decoders[0] && _decoders[1]; }
    // Gives decoder i a clip and its own target.
    void Assign(int index, const ClipRef& clip, bool looping);
    void Present(int index);
    void CrossFade(int index, float seconds);
    void AdvanceCrossFade(float dt);
    void EndCrossFade();
    void StopDecoders();
    void StartWash(Engine::Color colour, float peak, float seconds);
    void UpdateWash(float dt);
    void Breathe(float dt);
    void ClipFailed(int index, const std::string& message);
    double Now() const;

    Engine::SpriteRenderer* _frame = nullptr;
    Engine::SpriteRenderer* _wash = nullptr;
    Engine::MeshRenderer* _surface = nullptr;
    Engine::MeshRenderer* _blend = nullptr;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _blendMaterial;
    std::array<std::unique_ptr<BackdropDecoder>, 2> _decoders;
    std::array<std::unique_ptr<Engine::RenderTarget>, 2> _targets;
    // Whether decoder i has shown a picture of the clip it was last given.
    std::array<bool, 2> _shown{};

    int _presenting = -1;
    int _live = -1;
    bool _holdingFrame = false;
    int _blendIndex = -1;
    float _blendAge = 0;
    float _blendSeconds = 0;
    float _loopBand = 1;

    Engine::Color _washColour = Engine::Color::White();
    float _washPeak = 0;
    float _washAge = 0;
    float _washLength = 0;
    float _breath = 0;
    float _breathPhase = 0;
    int _telegraphs = 0;

    Mode _mode = Mode::Base;
    int _baseIndex = -1;
    std::int64_t _lastFrame = -1;
    bool _variationReady = false;
    bool _variationStarting = false;
    int _attackIndex = -1;
    bool _transitioning = false;
};

}  // namespace Ombrel::Game
