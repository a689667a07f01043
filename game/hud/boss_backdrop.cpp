/*
 * Shows a boss scene as a still picture, a band of video laid over it from the top and a colour
 * wash. Two decoders draw into a target each: _live is the one on the _surface band and
 * _presenting the one being turned to, with -1 for none. During a cross-fade the incoming picture
 * is on the _blend band until it takes over. Build() sets up children, band, targets and decoders
 * in that order, and OnDisable() gives the targets back so that OnEnable() can build again.
 * Update() advances the decoders first, and its later steps work from the pictures they then hold.
 */
#include "game/hud/boss_backdrop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/math/animation_math.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

using Engine::Colour;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The render targets are never larger than a phone's portrait screen.
constexpr int MaxTargetWidth = 1080;
constexpr int MaxTargetHeight = 1920;
// How fast the breathing comes and goes, in seconds from rest to full.
constexpr float BreathRamp = 0.35f;

// One white sprite serves every backdrop's wash; made again when the GL context that owns the white
// texture is replaced.
const Engine::Shared<Engine::Sprite>& WhiteSprite() {
    static Engine::Shared<Engine::Sprite> white;
    const auto& texture = Engine::Texture::White();
    if (!white || white->Texture() != texture) {
        white = Engine::Sprite::Create(
            texture, Engine::Rect::MinMax({0, 0}, {float(texture->Width()), float(texture->Height())}),
            {0.5f, 0.5f}, 1, {}, "BackdropWash");
    }
    return white;
}

// Looks for the child by name first, so repeated calls reuse it and its renderer instead of
// stacking copies. The order is set again each time.
Engine::SpriteRenderer& FoundOrMade(Engine::GameObject& owner, const char* name, int order) {
    Engine::GameObject* child = owner.Find(name);
    if (!child) child = &owner.CreateChild(name);
    auto* renderer = child->GetComponent<Engine::SpriteRenderer>();
    if (!renderer) renderer = &child->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSortingOrder(order);
    return *renderer;
}

Engine::MeshRenderer& BandChild(Engine::GameObject& frame, const char* name, int order,
                                const std::shared_ptr<Engine::Material>& material) {
    Engine::GameObject& child = frame.CreateChild(name);
    child.AddComponent<Engine::MeshFilter>();
    auto& renderer = child.AddComponent<Engine::MeshRenderer>();
    renderer.SetSortingOrder(order);
    renderer.SetSharedMaterial(material);
    return renderer;
}

}  // namespace

BossBackdrop::BossBackdrop() = default;
BossBackdrop::~BossBackdrop() = default;

double BossBackdrop::Now() const {
    return GetWorld().GetTime().TimeSinceStart();
}

std::unique_ptr<BackdropDecoder> BossBackdrop::MakeDecoder() {
    return std::make_unique<PlayerDecoder>();
}

void BossBackdrop::SetScene(const BossLook* look) {
    if (!look) return;
    // Copies only the BossScenery part of the look, so the pointer is not needed after the call.
    Scenery = static_cast<const BossScenery&>(*look);
    Build();
    // Cover() scales by the sprites' sizes, so it comes after Build() has set them.
    Cover();
}

void BossBackdrop::SetScene(Engine::Shared<Engine::Sprite> still, Engine::Shared<Engine::VideoClip> loop) {
    Scenery = {};
    Scenery.Still = std::move(still);
    Scenery.Loop = std::move(loop);
    Build();
    Cover();
}

void BossBackdrop::EnsureChildren() {
    if (!_frame) _frame = &FoundOrMade(Owner(), "Frame", StillOrder);
    if (!_wash) _wash = &FoundOrMade(Owner(), "Wash", WashOrder);
}

void BossBackdrop::Build() {
    EnsureChildren();
    _frame->SetSprite(Scenery.Still);
    _frame->SetEnabled(Scenery.Still != nullptr);
    _wash->SetSprite(WhiteSprite());
    _wash->SetColour(Engine::Colour{1, 1, 1, 0});
    // These marks belong to the scene being replaced, so a clip that failed there starts unmarked
    // here.
    _watchdog.BrokenLoop = nullptr;
    _watchdog.BrokenIdles.clear();
    if (!Motion) return;
    if (!Scenery.Loop) {
        if (!_transition.Running) StopDecoders();
        return;
    }
    EnsureBand(Scenery.Loop);
    if (GetWorld().Build().IsHeadless()) return;
    EnsureDecoders(Scenery.Loop);
    // A loop already playing on the presented decoder is left to run on, so setting the same scene
    // again does not interrupt it.
    if (_presenting >= 0 && _decoders[_presenting]->IsPlaying() &&
        SameClip(_decoders[_presenting]->Clip(), Scenery.Loop))
        return;
    const int index = std::max(_live, 0);
    Assign(index, Scenery.Loop, true);
    _decoders[index]->Play();
    Present(index);
    _variation.BaseIndex = index;
    _mode = Mode::Base;
    ClearSequence();
}

void BossBackdrop::EnsureBand(const Engine::Shared<Engine::VideoClip>& clip) {
    if (!_frame || !Scenery.Still || !clip) return;
    if (!_surface) {
        const auto shader = Engine::Shader::Find(Engine::Shader::DefaultSpriteName);
        _material = std::make_shared<Engine::Material>(shader, "Boss Loop");
        _blendMaterial = std::make_shared<Engine::Material>(shader, "Boss Blend");
        _blendMaterial->SetColour(Engine::Colour{1, 1, 1, 0});
        _surface = &BandChild(_frame->Owner(), "Loop", LoopOrder, _material);
        _blend = &BandChild(_frame->Owner(), "Blend", BlendOrder, _blendMaterial);
        _mesh = std::make_shared<Engine::Mesh>();
        _mesh->Name = "Boss Loop Band";
        _surface->GetComponent<Engine::MeshFilter>()->SetMesh(_mesh);
        _blend->GetComponent<Engine::MeshFilter>()->SetMesh(_mesh);
    }
    const Engine::Bounds bounds = Scenery.Still->LocalBounds();
    const float w = bounds.extents.x * 2, h = bounds.extents.y * 2;
    const float clipAspect = float(clip->Height) / float(std::max(clip->Width, 1));
    // The share of the still's height that the clip takes at the still's full width. A square clip
    // over a still 9 wide and 16 high gives 1 / 1.78 = 0.5625, a band 9 units high; a taller clip
    // is held to 1 by the clamp. The lower limits keep a zero size from dividing by zero.
    const float e = clipAspect / std::max(h / std::max(w, 0.0001f), 0.0001f);
    _loopBand = Engine::Clamp01(e);
    // A clip that covers the whole still has no lower edge to hide, so it gets no fade. The middle
    // and bottom rows then coincide and the lower quad is empty.
    const float f = e >= 0.999f ? 0 : FadeShare;
    const float band = _loopBand * h;
    // Laid over the still wherever its pivot puts it, so the band's top meets the still's top.
    const float left = bounds.centre.x - w / 2, right = bounds.centre.x + w / 2,
                top = bounds.centre.y + h / 2;
    // Three rows of two corners: opaque from the top to the middle row, then falling to clear at
    // the bottom. The middle row's v is f, matching its height in the band, so the picture is not
    // stretched there.
    const Vector3 positions[] = {
        {left, top},        {right, top},       {left, top - band * (1 - f)}, {right, top - band * (1 - f)},
        {left, top - band}, {right, top - band}};
    const Vector2 uvs[] = {{0, 1}, {1, 1}, {0, f}, {1, f}, {0, 0}, {1, 0}};
    const Engine::Colour opaque = Engine::Colour::White(), clear = Engine::Colour{1, 1, 1, 0};
    const Engine::Colour colours[] = {opaque, opaque, opaque, opaque, clear, clear};
    const int triangles[] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    _mesh->Clear();
    _mesh->SetVertices(positions);
    _mesh->SetUVs(uvs);
    _mesh->SetColours(colours);
    _mesh->SetTriangles(triangles);
    _surface->SetEnabled(false);
    _blend->SetEnabled(false);
}

void BossBackdrop::EnsureDecoders(const Engine::Shared<Engine::VideoClip>& clip) {
    // Each side is limited on its own and is at least 1, so a 1440 by 2560 clip gets a 1080 by
    // 1920 target.
    const int width = std::clamp(clip->Width, 1, MaxTargetWidth);
    const int height = std::clamp(clip->Height, 1, MaxTargetHeight);
    for (int i = 0; i < 2; ++i) {
        if (!_decoders[i]) _decoders[i] = MakeDecoder();
        // Set on every call because OnDisable() removes it. The handler captures this object's raw
        // pointer, so it must not be called after the object is gone.
        _decoders[i]->SetErrorHandler([this, i](const std::string& message) { ClipFailed(i, message); });
        auto& target = _targets[i];
        if (target && (target->Width() != width || target->Height() != height)) {
            target->Release();
            target.reset();
        }
        if (!target) {
            target = std::make_unique<Engine::RenderTarget>(width, height, i == 0 ? "Boss A" : "Boss B");
            // Whatever showed the old target shows the new one, so no released texture is ever drawn.
            _decoders[i]->SetTarget(target.get());
            const int shown = _live >= 0 ? _live : _presenting;
            if (_material && shown == i) _material->SetMainTexture(target->Texture());
            if (_blendMaterial && _crossFade.Index == i) _blendMaterial->SetMainTexture(target->Texture());
        }
    }
}

void BossBackdrop::Assign(int index, const Engine::Shared<Engine::VideoClip>& clip, bool looping) {
    BackdropDecoder& decoder = *_decoders[index];
    // Compared before SetClip() replaces the old clip. _shown then tells ClipFailed() whether this
    // clip ever gave a picture.
    if (!SameClip(decoder.Clip(), clip)) _shown[index] = false;
    decoder.SetClip(clip);
    decoder.SetLooping(looping);
    decoder.SetTarget(_targets[index].get());
}

void BossBackdrop::Present(int index) {
    // A cut drops any running fade, or the fade would later make its own decoder the live one.
    EndCrossFade();
    _live = index;
    _presenting = index;
    _holdingFrame = false;
    if (_material && _targets[index]) _material->SetMainTexture(_targets[index]->Texture());
}

void BossBackdrop::CrossFade(int index, float seconds) {
    if (seconds <= 0.01f || index == _live || !_blendMaterial || !_blend) {
        Present(index);
        return;
    }
    _crossFade.Index = index;
    _crossFade.Age = 0;
    _crossFade.Seconds = seconds;
    if (_targets[index]) _blendMaterial->SetMainTexture(_targets[index]->Texture());
    _blendMaterial->SetColour(Engine::Colour{1, 1, 1, 0});
    _blend->SetEnabled(true);
    // _live stays on the old picture until the fade ends, while _presenting already names the new
    // one.
    _presenting = index;
    _holdingFrame = false;
}

void BossBackdrop::AdvanceCrossFade(float dt) {
    if (_crossFade.Index < 0) return;
    _crossFade.Age += dt;
    const float alpha = Engine::Clamp01(_crossFade.Age / std::max(_crossFade.Seconds, 0.01f));
    _blendMaterial->SetColour(Engine::Colour{1, 1, 1, alpha});
    if (alpha < 1) return;
    _live = _crossFade.Index;
    // The loop band takes the new picture before the blend band is hidden, so no frame falls back
    // to the old clip.
    if (_material && _targets[_live]) _material->SetMainTexture(_targets[_live]->Texture());
    EndCrossFade();
}

void BossBackdrop::EndCrossFade() {
    _crossFade.Index = -1;
    if (_blend) _blend->SetEnabled(false);
}

void BossBackdrop::StopDecoders() {
    for (auto& decoder : _decoders)
        if (decoder) decoder->Stop();
    EndCrossFade();
    // Forgets which decoder was shown but keeps the targets, unlike OnDisable(), so a next loop of
    // the same size can reuse them.
    _presenting = -1;
    _holdingFrame = false;
    _live = -1;
    _variation.BaseIndex = -1;
    _variation.LastFrame = -1;
    _mode = Mode::Base;
    ClearSequence();
}

bool BossBackdrop::Moving() const {
    if (_presenting < 0 || !_decoders[_presenting]) return false;
    const BackdropDecoder& shown = *_decoders[_presenting];
    return shown.Frame() >= 0 && (shown.IsPlaying() || shown.IsPaused() || _holdingFrame);
}

void BossBackdrop::Cover() {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!camera || !camera->Orthographic()) return;
    Engine::Transform& transform = GetTransform();
    const Vector3 at = camera->Position();
    transform.SetPosition(Vector3(at.x, at.y, transform.Position().z));
    const float reach = 2 * std::max(Overscan, 0.0f);
    const float height = 2 * camera->OrthographicSize + reach;
    const float width = 2 * camera->OrthographicSize * camera->Aspect() + reach;
    for (Engine::SpriteRenderer* renderer : {_frame, _wash}) {
        if (!renderer || !renderer->Sprite()) continue;
        const Vector2 size = renderer->Sprite()->Size();
        if (size.x <= 0.0001f || size.y <= 0.0001f) continue;
        // The larger ratio fills the view and lets the other direction run over the edge. With a
        // view 5.625 by 10 and a sprite 4 by 4, the ratios are about 1.41 and 2.5, so the scale is
        // 2.5. The video bands are children of the frame and grow with it.
        const float s = std::max(width / size.x, height / size.y);
        Engine::Transform& t = renderer->GetTransform();
        t.SetLocalScale({s, s});
        t.SetLocalPosition({0, 0, 0});
    }
}

void BossBackdrop::Telegraph(bool arcane) {
    StartWash(arcane ? Engine::Colour{0.72f, 0.55f, 1} : Engine::Colour{1, 0.82f, 0.55f}, TelegraphWash,
              TelegraphSeconds);
    ++_washing.Telegraphs;
}

void BossBackdrop::Release() {
    StartWash(Engine::Colour::White(), ReleaseWash, ReleaseSeconds);
}

void BossBackdrop::Hit() {
    StartWash(Engine::Colour{1, 0.9f, 0.9f}, HitWash, HitSeconds);
}

void BossBackdrop::StartWash(Engine::Colour colour, float peak, float seconds) {
    _washing.Colour = colour.WithAlpha(1);
    _washing.Peak = peak;
    _washing.Age = 0;
    _washing.Length = std::max(seconds, 0.05f);
}

void BossBackdrop::UpdateWash(float dt) {
    float alpha = 0;
    if (_washing.Peak > 0) {
        _washing.Age += dt;
        if (_washing.Age >= _washing.Length) {
            _washing.Peak = 0;
            _washing.Age = 0;
        } else {
            // Half a sine wave: nothing at the start, the peak in the middle, about 0.71 of it at
            // a quarter of the length. A Peak of 0 marks that no wash is running.
            alpha = _washing.Peak * std::sin(Engine::Pi * Engine::Clamp01(_washing.Age / _washing.Length));
        }
    }
    _wash->SetColour(_washing.Colour.WithAlpha(alpha));
    _wash->SetEnabled(alpha > 0.001f);
}

float BossBackdrop::WashAlpha() const {
    return _wash ? _wash->Colour().a : 0;
}

void BossBackdrop::Breathe(float dt) {
    const bool frozenAttack = _mode == Mode::Attack && Frozen && _attack.Index >= 0 && !_holdingFrame;
    const float target = frozenAttack ? 1 : 0;
    const float step = dt / BreathRamp;
    // Moves toward the target by at most dt / BreathRamp and stops exactly on it, so the breath
    // fades in and out instead of jumping.
    _breathing.Amount = _breathing.Amount < target ? std::min(_breathing.Amount + step, target)
                                                   : std::max(_breathing.Amount - step, target);
    float scale = 1;
    if (_breathing.Amount <= 0) {
        // The phase restarts only when the breath has died away, so each new one begins at wave 0
        // and scale 1.
        _breathing.Phase = 0;
    } else {
        _breathing.Phase += dt;
        const float wave =
            0.5f - 0.5f * std::cos(Engine::Tau * _breathing.Phase / std::max(BreathPeriod, 0.1f));
        scale = 1 + _breathing.Amount * BreathAmount * wave;
    }
    for (Engine::MeshRenderer* band : {_surface, _blend})
        if (band) band->GetTransform().SetLocalScale({scale, scale});
}

void BossBackdrop::ClipFailed(int index, const std::string& message) {
    Engine::Log::Warning("[Ombrel] The boss clip will not play (" + message +
                         "); the still carries the scene.");
    BackdropDecoder& decoder = *_decoders[index];
    // Only a loop that never gave a picture is marked broken; one that fails after showing is just
    // stopped.
    if (!_shown[index] && SameClip(decoder.Clip(), Scenery.Loop)) _watchdog.BrokenLoop = Scenery.Loop;
    decoder.Stop();
}

void BossBackdrop::OnEnable() {
    Build();
}

void BossBackdrop::OnDisable() {
    for (int i = 0; i < 2; ++i) {
        if (!_decoders[i]) continue;
        // The handler goes first so that nothing reported while stopping reaches ClipFailed(), and
        // the decoder lets go of its target before the target is released below.
        _decoders[i]->SetErrorHandler(nullptr);
        _decoders[i]->Stop();
        _decoders[i]->SetTarget(nullptr);
    }
    for (auto& target : _targets) {
        if (target) target->Release();
        target.reset();
    }
    _presenting = -1;
    _mode = Mode::Base;
    _crossFade.Index = _live = _variation.BaseIndex = -1;
    for (const auto& material : {_material, _blendMaterial})
        if (material) material->SetMainTexture(nullptr);
    // Without their textures the band's materials would draw plain white over the still.
    for (Engine::MeshRenderer* band : {_surface, _blend})
        if (band) band->SetEnabled(false);
}

void BossBackdrop::OnDestroy() {
    _material.reset();
    _blendMaterial.reset();
}

void BossBackdrop::Update() {
    if (!_wash) return;
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    for (int i = 0; i < 2; ++i) {
        if (!_decoders[i]) continue;
        _decoders[i]->Update(dt);
        if (_decoders[i]->Frame() >= 0) _shown[i] = true;
    }
    UpdateWash(dt);
    AdvanceCrossFade(dt);
    DriveClips(dt);
    Breathe(dt);
    Watchdog();
    if (_surface) {
        // Decided after the steps above, which may change the presented decoder. During a
        // transition a decoded picture is enough to show the band, even if its decoder is neither
        // playing nor paused.
        const bool shot = _transition.Running && _presenting >= 0 && _decoders[_presenting]->Frame() >= 0;
        _surface->SetEnabled(Moving() || shot);
    }
    if (_blend && _crossFade.Index < 0) _blend->SetEnabled(false);
    _frame->SetEnabled(Scenery.Still != nullptr);
}

}  // namespace Ombrel::Game
