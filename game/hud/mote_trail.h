#pragma once
// A fading ribbon behind a flying mote: points pushed as the mote moves, each narrowing and fading
// as it ages and dropped after Life seconds; the ribbon also tapers toward its oldest end.

#include <memory>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/geometry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/shared.h"
#include "engine/ui/graphic.h"

namespace Ombrel::Game {

class MoteTrail : public Engine::Graphic {
  public:
    struct Point {
        Engine::Vector2 At;
        float Width = 0;  // full width
        float Born = 0;   // the trail's clock when set
    };

    // Texture source; without one the trail is plain white times its vertex colours.
    Engine::Shared<Engine::Sprite> Sprite;
    float Life = 0.5f;
    float MinStep = 6;

    MoteTrail();

    void Begin(Engine::Colour tint);
    void Push(Engine::Vector2 at, float width);
    void Finish() { _open = false; }
    void Tick(float dt);
    bool Done() const { return !_open && _points.empty(); }

    int Points() const { return static_cast<int>(_points.size()); }
    Engine::Vector2 Oldest() const { return _points.empty() ? Engine::Vector2{} : _points.front().At; }
    Engine::Vector2 Newest() const { return _points.empty() ? Engine::Vector2{} : _points.back().At; }
    float OldestBorn() const { return _points.empty() ? -1.0f : _points.front().Born; }

    const Engine::Texture* MainTexture(const Engine::UiBuildContext& context) const override;

  protected:
    void PopulateMesh(Engine::UiMesh& mesh, const Engine::Rect& rect,
                      const Engine::UiBuildContext& context) override;

  private:
    std::vector<Point> _points;
    Engine::Colour _tint = Engine::Colour::White();
    float _now = 0;
    bool _open = true;
};

}  // namespace Ombrel::Game
