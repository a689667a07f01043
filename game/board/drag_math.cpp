/*
 * Works out which neighbouring cell a drag heads for, how far along that rail it has come, and
 * whether the move is taken or refused. TryPickRail comes first; the functions that accept its
 * rail also accept the empty one and answer 0 or false for it. Nothing is stored between calls.
 */
#include "game/board/drag_math.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Game {

using Engine::Vector2;

namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

Vector2 Normalised(Vector2 v) {
    const float length = v.Length();
    return length < 0.00001f ? Vector2{} : v / length;
}

}  // namespace

bool DragMath::TryPickRail(Vector2 worldDelta, float deadZone, float cellSize, DragRail& rail) {
    rail = {};
    if (worldDelta.SqrLength() < deadZone * deadZone) return false;
    // World Y points up and cell Y down, so Y is flipped here and flipped back for rail.Direction.
    const Vector2 heading = Normalised({worldDelta.x, -worldDelta.y});
    float bestCosine = 0;
    const Core::Coord* best = nullptr;
    for (const Core::Coord& offset : Core::Coord::MoveOffsets) {
        const Vector2 v{static_cast<float>(offset.X), static_cast<float>(offset.Y)};
        // Offsets are normalised so a diagonal gains nothing from its length of 1.41: for a delta
        // of (1, 0.3), right scores 0.96 and the diagonal 0.88, where unscaled it would win with
        // 1.25.
        const float cosine = Dot(Normalised(v), heading);
        if (cosine > bestCosine) {
            bestCosine = cosine;
            best = &offset;
        }
    }
    if (!best) return false;
    const float x = static_cast<float>(best->X);
    const float y = static_cast<float>(best->Y);
    rail = DragRail(*best, Normalised({x, -y}), std::sqrt(x * x + y * y) * cellSize);
    return true;
}

Vector2 DragMath::ClampToCell(Vector2 worldDelta, float cellSize) {
    return {std::clamp(worldDelta.x, -cellSize, cellSize), std::clamp(worldDelta.y, -cellSize, cellSize)};
}

float DragMath::Travel(Vector2 worldDelta, const DragRail& rail) {
    if (!rail.Exists()) return 0;
    return std::clamp(Dot(worldDelta, rail.Direction), 0.0f, rail.Length);
}

float DragMath::Fraction(Vector2 worldDelta, const DragRail& rail) {
    return rail.Exists() ? Travel(worldDelta, rail) / rail.Length : 0;
}

float DragMath::RailSpeed(Vector2 worldVelocity, const DragRail& rail) {
    return rail.Exists() ? Dot(worldVelocity, rail.Direction) / rail.Length : 0;
}

bool DragMath::ShouldRefuseEarly(float fraction, bool wouldRefuse, float refusalFraction) {
    return wouldRefuse && fraction >= refusalFraction;
}

bool DragMath::ShouldTakeAtFullTravel(float fraction) {
    return fraction >= 0.98f;
}

bool DragMath::ShouldTakeOnRelease(Vector2 heldOffset, const DragRail& rail, float fraction, float railSpeed,
                                   float flickSpeed, float flickMinFraction) {
    if (!rail.Exists()) return false;
    if (fraction >= flickMinFraction && railSpeed >= flickSpeed) return true;
    if (railSpeed <= -flickSpeed) return false;
    // True past the rail's midpoint: on a rail of length 1, an offset of 0.6 along it gives 0.16 <
    // 0.36, while exactly 0.5 goes home.
    return (heldOffset - rail.Direction * rail.Length).SqrLength() < heldOffset.SqrLength();
}

}  // namespace Ombrel::Game
