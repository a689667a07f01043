#pragma once
// Large words slammed over the board one at a time: each is taken from a queue, slams in from a
// larger scale, holds, then fades while rising. Shown at the component's home position or over a
// point of the board's world, moved inward where its words would leave the screen. Runs on scaled time, so
// callouts stop with the game. Times below 0.01 s count as 0.01 s.

#include <deque>
#include <optional>
#include <string>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/runtime/component.h"
#include "engine/runtime/ref.h"

namespace Ombrel::Engine {
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace Ombrel::Engine

namespace Ombrel::Game {

class Callout : public Engine::Component {
  public:
    // One queued message.
    struct Call {
        std::string Text;
        Engine::Colour Colour;
        float Hold = 0;
        // It has its own point, At, in the local space of the callout's parent rectangle.
        bool Placed = false;
        Engine::Vector3 At;
    };

    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::CanvasGroup> Group;
    float SlamFrom = 2.4f;
    float SlamSeconds = 0.16f;
    float HoldSeconds = 0.55f;
    float FadeSeconds = 0.35f;
    float Rise = 46;
    // Kept clear at the parent rectangle's edges: a call over an edge cell is moved inward, on the same
    // side of its point, until its words at rest (and their rise) lie wholly inside.
    float Margin = 24;

    // A hold of 0 or less takes HoldSeconds; empty texts are ignored. The three calls are virtual so
    // a test can listen to what is said.
    virtual void Slam(const std::string& text, Engine::Colour colour, float hold = 0);
    // Over a world point; a point that cannot be mapped shows at the home position.
    virtual void SlamAt(const std::string& text, Engine::Colour colour, Engine::Vector3 world,
                        float hold = 0);
    // Hides at once and drops every queued call.
    virtual void Clear();
    // Sends the call on screen straight into its fade.
    void Release();

    // The call on screen, or empty.
    const std::string& Showing() const { return _current.Text; }
    float Alpha() const;
    float Scale() const;
    bool Busy() const { return !_current.Text.empty() || !_queue.empty(); }

    // The slam's ease: 1 + 1.7 (x - 1)^3 + 1.7 (x - 1)^2, an overshoot that settles on 1.
    static float Ease(float x);

  protected:
    void Awake() override;
    void Update() override;

  private:
    // A world point in the parent rectangle's space, through the main camera.
    std::optional<Engine::Vector3> Locate(Engine::Vector3 world) const;
    void Queue(const std::string& text, Engine::Colour colour, float hold, std::optional<Engine::Vector3> at);
    void Take();
    // The nearest point to `at` where the current words, at rest and through their rise, stay inside.
    Engine::Vector3 Inside(Engine::Vector3 at) const;
    void End();
    float SlamTime() const;

    std::deque<Call> _queue;
    Call _current;
    float _age = 0;
    Engine::RectTransform* _rect = nullptr;
    Engine::Vector3 _home;
    Engine::Vector3 _origin;
};

}  // namespace Ombrel::Game
