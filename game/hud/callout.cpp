/*
 * Shows queued texts one at a time: each slams in, holds, then fades while it rises. Slam and
 * SlamAt only add to the queue; Update takes the next call when none is current and moves it on by
 * its age. An empty current text is the sign for idle, so empty texts are refused on entry. While
 * idle, Update reads the rectangle's position as its home, so whatever ends a call has to put the
 * rectangle back first.
 */
#include "game/hud/callout.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mapping.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::Game {

namespace {
constexpr float MinSeconds = 0.01f;
}

float Callout::Ease(float x) {
    const float d = x - 1;
    return 1 + 1.7f * d * d * d + 1.7f * d * d;
}

void Callout::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
    if (_rect) _home = _rect->LocalPosition();
    if (Group) Group->Alpha = 0;
    if (Text) Text->Text.clear();
}

void Callout::Slam(const std::string& text, Engine::Colour colour, float hold) {
    Queue(text, colour, hold, std::nullopt);
}

// The world point is converted when the call is queued, so the text does not follow a camera that
// moves afterwards. If it cannot be converted, the call shows at home.
void Callout::SlamAt(const std::string& text, Engine::Colour colour, Engine::Vector3 world, float hold) {
    if (text.empty()) return;
    Queue(text, colour, hold, Locate(world));
}

void Callout::Queue(const std::string& text, Engine::Colour colour, float hold,
                    std::optional<Engine::Vector3> at) {
    if (text.empty()) return;
    // A hold of 0 or less selects HoldSeconds.
    const float held = std::max(hold > 0 ? hold : HoldSeconds, MinSeconds);
    _queue.push_back({text, colour, held, at.has_value(), at.value_or(Engine::Vector3())});
}

// The result is in the parent's local space, matching the SetLocalPosition that later uses it.
std::optional<Engine::Vector3> Callout::Locate(Engine::Vector3 world) const {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    const Engine::GameObject* parent = Owner().Parent();
    const Engine::RectTransform* parentRect =
        parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (!camera || !parentRect) return std::nullopt;
    // Overlay canvases need no camera of their own, so the screen point maps straight in.
    const auto local = Engine::WorldPointToLocalPointInRectangle(camera, world, *parentRect);
    if (!local) return std::nullopt;
    return Engine::Vector3(local->x, local->y, 0);
}

void Callout::Clear() {
    _queue.clear();
    // Left raised or over a cell, the rectangle would be read back as the home of every later call.
    if (!_current.Text.empty() && _rect) _rect->SetLocalPosition(_home);
    _current = Call{};
    if (Group) Group->Alpha = 0;
    if (Text) Text->Text.clear();
}

void Callout::Release() {
    if (_current.Text.empty()) return;
    // Moves the age to the start of the fade, cutting short the slam or hold. Taking the larger
    // value keeps a fade already under way from being rewound. Queued calls stay.
    _age = std::max(_age, SlamTime() + _current.Hold);
}

float Callout::Alpha() const {
    return Group ? Group->Alpha : 0;
}

float Callout::Scale() const {
    return _rect ? _rect->GetTransform().LocalScale().x : 1;
}

// Shared by Release and Update so both agree on where the hold ends; the minimum avoids a division
// by zero.
float Callout::SlamTime() const {
    return std::max(SlamSeconds, MinSeconds);
}

// Needs a queued call and the text, group and rectangle, all of which Update checks beforehand.
void Callout::Take() {
    _current = _queue.front();
    _queue.pop_front();
    _age = 0;
    Text->Text = _current.Text;
    Text->Colour = _current.Colour;
    // Must come after the label has its new text, because Inside measures it.
    _origin = Inside(_current.Placed ? _current.At : _home);
    _rect->GetTransform().SetLocalScale({SlamFrom, SlamFrom});
    _rect->SetLocalPosition(_origin);
    Group->Alpha = 0.4f;
}

Engine::Vector3 Callout::Inside(Engine::Vector3 at) const {
    const Engine::GameObject* parent = Owner().Parent();
    const Engine::RectTransform* area = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (!area) return at;
    // The words sit centred on the callout's pivot; the rectangle itself may be wider than they are.
    const Engine::Vector2 words = Text->MeasureText();
    const Engine::Rect bounds = area->GetRect();
    const auto keep = [](float value, float low, float high) {
        // Words too big for the area are centred in it; std::clamp must not be given a low bound
        // above the high one.
        return low > high ? (low + high) / 2 : std::clamp(value, low, high);
    };
    const float halfWidth = words.x / 2 + Margin, halfHeight = words.y / 2 + Margin;
    at.x = keep(at.x, bounds.x + halfWidth, bounds.x + bounds.width - halfWidth);
    // The top bound leaves room for the rise, so the text stays inside during its fade as well.
    at.y = keep(at.y, bounds.y + halfHeight, bounds.y + bounds.height - halfHeight - std::max(Rise, 0.0f));
    return at;
}

void Callout::End() {
    _current = Call{};
    Text->Text.clear();
    Group->Alpha = 0;
    _rect->SetLocalPosition(_home);
}

void Callout::Update() {
    if (!Text || !Group || !_rect) return;
    if (_current.Text.empty()) {
        // Read on every idle frame, so a rectangle moved between calls gets a new home.
        _home = _rect->LocalPosition();
        if (!_queue.empty()) Take();
        return;
    }
    _age += static_cast<float>(GetWorld().GetTime().DeltaTime());
    const float slam = SlamTime();
    const float fade = std::max(FadeSeconds, MinSeconds);
    const float hold = _current.Hold;
    Engine::Transform& transform = _rect->GetTransform();
    if (_age < slam) {
        const float x = _age / slam;
        const float scale = SlamFrom + Ease(x) * (1 - SlamFrom);
        transform.SetLocalScale({scale, scale});
        _rect->SetLocalPosition(_origin);
        // Full opacity is reached a third of the way through the slam.
        Group->Alpha = std::clamp(3 * x, 0.0f, 1.0f);
    } else if (_age < slam + hold) {
        transform.SetLocalScale({1, 1});
        _rect->SetLocalPosition(_origin);
        Group->Alpha = 1;
    } else {
        const float k = (_age - slam - hold) / fade;
        if (k >= 1) {
            End();
            return;
        }
        // The fade starts slowly: halfway through, opacity is still 0.75 while half the rise is
        // done.
        Group->Alpha = 1 - k * k;
        _rect->SetLocalPosition(_origin + Engine::Vector3(0, k * Rise, 0));
    }
}

}  // namespace Ombrel::Game
