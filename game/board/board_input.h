#pragma once
// Turns one finger (or mouse) drag on the board into a committed move to one of the held stone's
// eight neighbours, with a launch speed, or an abandoned one. While the finger is down the held
// stone follows it and the neighbour on the chosen rail is pushed back toward the held stone's
// cell, so the two visibly trade places before anything is decided.
//
// It holds no rules state: its owner answers three questions through the hooks below and hears the
// outcome through MoveCommitted and MoveAbandoned. Stones are left where the drag put them for the
// owner's slide to start from.

#include <functional>

#include "core/coord.h"
#include "engine/math/geometry.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"
#include "game/board/drag_math.h"
#include "game/board/stone_view.h"

namespace Ombrel::Engine {
class Camera;
}

namespace Ombrel::Game {

class BoardView;

class BoardInput : public Engine::Component {
  public:
    // Links to other components turn empty when their target is destroyed.
    Engine::Ref<BoardView> Board;
    Engine::Ref<Engine::Camera> WorldCamera;  // the main camera when unset
    float DeadZone = 0.1f;                    // cells
    float RefusalFraction = 0.25f;
    float FlickSpeed = 5.5f;  // rail lengths per second
    float FlickMinFraction = 0.06f;
    float VelocitySmoothing = 0.06f;  // seconds

    // from, to, launch speed (rail lengths per second, never negative).
    Engine::Event<Core::Coord, Core::Coord, float> MoveCommitted;
    Engine::Event<Core::Coord, Core::Coord> MoveAbandoned;
    std::function<StoneView::Mood(Core::Coord)> RestingMood;
    std::function<bool(Core::Coord)> IsImmovable;
    std::function<bool(Core::Coord, Core::Coord)> WouldRefuse;

    // While set no drag starts and a running one is cancelled.
    bool Locked = false;
    bool IsTouching() const { return _isTouching; }

    // Cancels a drag in progress, raising nothing.
    void Interrupt() { Cancel(); }

  protected:
    void Update() override;

  private:
    Engine::Vector2 ToWorld(Engine::Vector2 screen) const;
    void Grab(Engine::Vector2 world);
    void TrackVelocity(Engine::Vector2 world);
    void Drag(Engine::Vector2 world);
    bool Refuses(Core::Coord target);
    void Release();
    void Commit(float railSpeed);
    void Cancel();
    void ClearCell(Core::Coord cell);
    bool Immovable(Core::Coord cell) const { return IsImmovable && IsImmovable(cell); }

    bool _isTouching = false;
    bool _dragging = false;
    bool _heldThroughLock = false;
    Core::Coord _from;
    Core::Coord _target;
    DragRail _rail;
    Engine::Vector2 _grabPoint;
    Engine::Vector2 _lastPoint;
    Engine::Vector2 _velocity;
    Core::Coord _judgedTarget;
    bool _judgedRefusal = false;
    bool _hasJudged = false;
};

}  // namespace Ombrel::Game
