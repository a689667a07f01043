#pragma once
// The geometry and decisions of one drag on the board, as pure functions in world units, so that
// the input component and its tests share one set of rules.

#include "core/coord.h"
#include "engine/math/geometry.h"

namespace Ombrel::Game {

// The rail a drag runs along: from the held stone's cell to one of its eight neighbours. A zeroed
// value means there is no rail.
struct DragRail {
    Core::Coord Offset;         // cell units, Y down
    Engine::Vector2 Direction;  // unit vector in world space, Y up
    float Length = 0;           // world units

    DragRail() = default;
    DragRail(Core::Coord offset, Engine::Vector2 direction, float length)
        : Offset(offset), Direction(direction), Length(length) {}
    bool Exists() const { return Length > 0; }
};

class DragMath {
  public:
    // The rail whose neighbour lies closest in angle to the delta once it leaves the dead zone;
    // equal angles go to the earlier neighbour in Coord::MoveOffsets order.
    static bool TryPickRail(Engine::Vector2 worldDelta, float deadZone, float cellSize, DragRail& rail);
    static Engine::Vector2 ClampToCell(Engine::Vector2 worldDelta, float cellSize);
    // The delta's progress along the rail, in [0, Length].
    static float Travel(Engine::Vector2 worldDelta, const DragRail& rail);
    static float Fraction(Engine::Vector2 worldDelta, const DragRail& rail);
    // Rail lengths per second along the rail; negative when moving back toward home.
    static float RailSpeed(Engine::Vector2 worldVelocity, const DragRail& rail);
    static bool ShouldRefuseEarly(float fraction, bool wouldRefuse, float refusalFraction);
    static bool ShouldTakeAtFullTravel(float fraction);
    // A release takes the move on a forward flick, or when the held stone stands nearer the rail's
    // end than home and is not being flicked back.
    static bool ShouldTakeOnRelease(Engine::Vector2 heldOffset, const DragRail& rail, float fraction,
                                    float railSpeed, float flickSpeed, float flickMinFraction);
};

}  // namespace Ombrel::Game
