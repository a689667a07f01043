/*
 * Turns the pointer into moves of one held stone. Update drives the drag: Grab picks the stone up,
 * Drag slides it along a rail towards a target cell, and Commit, Release or Cancel ends it. Commit
 * and an abandoned Release raise events and leave both cells' offsets and moods as they are,
 * whereas Cancel resets the cells itself and raises nothing.
 */
#include "game/board/board_input.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/world.h"
#include "game/board/board_view.h"

namespace Ombrel::Game {

using Core::Coord;
using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr int HeldOrder = 40;
constexpr int PartnerOrder = 20;
}  // namespace

void BoardInput::Update() {
    const Engine::Input& input = GetWorld().GetInput();
    const bool pressed = input.PointerHeld();
    _isTouching = pressed;
    if (Locked) {
        Cancel();
        // Remembers a press held during the lock, so the first unlocked Update can grab with it.
        // That flag is dropped after one try, so a finger resting on an empty cell doesn't pick up
        // a stone it slides over later.
        _heldThroughLock = pressed;
        return;
    }
    if (!Board) {
        // The view went away under a drag: nothing is left to put back.
        _dragging = false;
        _rail = {};
        _heldThroughLock = false;
        return;
    }
    const Vector2 world = ToWorld(input.PointerPosition());
    if (_dragging) {
        // Before Drag, which may commit at once and passes on this speed.
        TrackVelocity(world);
        if (pressed) {
            Drag(world);
        } else if (input.PointerCancelled() && !input.PointerReleased()) {
            // Focus lost or the app suspended mid-drag: the move is dropped, never made.
            Cancel();
        } else {
            // TrackVelocity leaves the last point alone when no time has passed, and Release
            // measures from it.
            _lastPoint = world;
            Release();
        }
        return;
    }
    if (input.PointerPressed()) {
        Grab(world);
    } else if (pressed && _heldThroughLock) {
        Grab(world);
    }
    _heldThroughLock = false;
}

Vector2 BoardInput::ToWorld(Vector2 screen) const {
    Engine::Camera* camera = WorldCamera ? WorldCamera.Get() : Engine::Camera::Main(GetWorld());
    if (!camera || !Board) return {};
    const float depth = std::abs(camera->Position().z - Board->GetTransform().Position().z);
    return camera->ScreenToWorldPoint(Vector3(screen, depth)).XY();
}

void BoardInput::Grab(Vector2 world) {
    if (GetWorld().GetInput().IsPointerOverUi()) return;
    const Coord cell = Board->WorldToCell(Vector3(world));
    if (!Board->InBounds(cell) || !Board->At(cell)) return;
    _from = cell;
    _dragging = true;
    _rail = {};
    _grabPoint = _lastPoint = world;
    _velocity = {};
    _hasJudged = false;
    Board->SetMood(cell, StoneView::Mood::Held);
}

void BoardInput::TrackVelocity(Vector2 world) {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    if (dt <= 0) return;
    const Vector2 raw = (world - _lastPoint) / dt;
    // Exponential smoothing whose weight follows the frame time, so the result depends little on
    // frame rate. With a smoothing of 0.05 and a frame of 0.016 seconds, the new reading counts
    // for about 0.27.
    const float k = std::clamp(1 - std::exp(-dt / std::max(VelocitySmoothing, 0.001f)), 0.0f, 1.0f);
    _velocity = _velocity + (raw - _velocity) * k;
    _lastPoint = world;
}

void BoardInput::Drag(Vector2 world) {
    const float cellSize = Board->CellSize();
    const Vector2 delta = world - _grabPoint;
    const DragRail oldRail = _rail;
    const Coord oldTarget = _target;
    DragMath::TryPickRail(delta, cellSize * DeadZone, cellSize, _rail);
    // The drag has left its old rail, so the stone pushed aside there goes back to rest before
    // another target is chosen.
    if (oldRail.Exists() && (!_rail.Exists() || _rail.Offset != oldRail.Offset)) ClearCell(oldTarget);
    if (!_rail.Exists()) {
        Board->SetDragOffset(_from, {}, HeldOrder);
        return;
    }
    _target = _from.Offset(_rail.Offset.X, _rail.Offset.Y);
    Board->SetDragOffset(_from, DragMath::ClampToCell(delta, cellSize), HeldOrder);
    const float travel = DragMath::Travel(delta, _rail);
    if (Board->InBounds(_target) && !Immovable(_target) && !Immovable(_from)) {
        Board->SetMood(_target, StoneView::Mood::Target);
        // The partner moves against the held stone by the same travel, so the two appear to change
        // places.
        Board->SetDragOffset(_target, -_rail.Direction * travel, PartnerOrder);
    }
    const float fraction = travel / _rail.Length;
    const bool refused = Refuses(_target);
    // Either test ends the drag with the pointer still down. A move judged as refused is also
    // raised through MoveCommitted, so listeners must expect it.
    if (DragMath::ShouldRefuseEarly(fraction, refused, RefusalFraction) ||
        DragMath::ShouldTakeAtFullTravel(fraction)) {
        Commit(DragMath::RailSpeed(_velocity, _rail));
    }
}

// Asks WouldRefuse once while the target stays the same, not on each frame. Grab clears the stored
// answer because the held cell, and perhaps the board, has changed since.
bool BoardInput::Refuses(Coord target) {
    if (!WouldRefuse) return false;
    if (_hasJudged && _judgedTarget == target) return _judgedRefusal;
    _judgedTarget = target;
    _judgedRefusal = WouldRefuse(_from, target);
    _hasJudged = true;
    return _judgedRefusal;
}

void BoardInput::Release() {
    if (!_dragging) return;
    if (!_rail.Exists()) {
        Cancel();
        return;
    }
    const Vector2 delta = _lastPoint - _grabPoint;
    const Vector2 held = DragMath::ClampToCell(delta, Board->CellSize());
    const float fraction = DragMath::Fraction(delta, _rail);
    const float railSpeed = DragMath::RailSpeed(_velocity, _rail);
    if (DragMath::ShouldTakeOnRelease(held, _rail, fraction, railSpeed, FlickSpeed, FlickMinFraction)) {
        Commit(railSpeed);
        return;
    }
    // The drag is closed before the event goes out, so a listener that leads back to Cancel finds
    // nothing to undo.
    _dragging = false;
    _rail = {};
    MoveAbandoned.Raise(_from, _target);
}

void BoardInput::Commit(float railSpeed) {
    _dragging = false;
    _rail = {};
    // A pointer moving back along the rail has a negative speed, which is reported as 0.
    MoveCommitted.Raise(_from, _target, std::max(railSpeed, 0.0f));
}

void BoardInput::Cancel() {
    if (!_dragging) return;
    _dragging = false;
    if (Board) {
        ClearCell(_from);
        // Without a rail, _target may still be left over from an earlier drag and must not be
        // touched.
        if (_rail.Exists()) ClearCell(_target);
    }
    _rail = {};
}

void BoardInput::ClearCell(Coord cell) {
    // A rail can point off the board's edge, so the target may be no real cell.
    if (!Board->InBounds(cell)) return;
    Board->SetDragOffset(cell, {}, HeldOrder);
    Board->SetMood(cell, RestingMood ? RestingMood(cell) : StoneView::Mood::Idle);
}

}  // namespace Ombrel::Game
