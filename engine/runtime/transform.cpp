/*
 * Computes world placement from local values by recursing through the parent objects. The world
 * matrix is cached per transform and dropped by Moved, while depth and rotation are summed afresh
 * on each call.
 */
#include "engine/runtime/transform.h"

#include "engine/runtime/game_object.h"

namespace Ombrel::Engine {
namespace {

Vector2 Unit(Vector2 v) {
    const float length = v.Length();
    return length > 1e-12f ? v / length : Vector2{};
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Affine2 Transform::LocalToWorld() const {
    if (!_worldKnown) {
        const Transform* parent = Parent();
        // Asking the parent first fills every ancestor's map too, so a known map never sits below
        // an unknown one; Moved depends on that to stop early.
        _world = parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
        _worldKnown = true;
    }
    return _world;
}

void Transform::Moved() {
    if (!_worldKnown) return;
    _worldKnown = false;
    for (GameObject* child : _owner.Children()) child->GetTransform().Moved();
}

Affine2 Transform::WorldToLocal() const {
    return LocalToWorld().Inverse().value_or(Affine2::Identity());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Depth bypasses the 2D matrix: a local z of 3 under an origin at z 2 gives 5, whatever the
    // scale.
    const Vector3 origin = Position();
    return Vector3(LocalToWorld().Apply(local.XY()), origin.z + local.z);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 origin = Position();
    return Vector3(WorldToLocal().Apply(world.XY()), world.z - origin.z);
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_position) : _position;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() + _rotation : _rotation;
}

void Transform::SetLocalRotation(float degrees) {
    _rotation = degrees;
    // LocalMatrix reads only the kept cosine and sine, so they must change together with
    // _rotation.
    const Affine2 turn = Affine2::Trs({}, degrees, {1, 1});
    _cos = turn.a;
    _sin = turn.b;
    Moved();
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    // Under a parent turned 30 degrees, asking for 90 stores 60. Angles are not wrapped.
    SetLocalRotation(parent ? degrees - parent->Rotation() : degrees);
}

Vector2 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector2::Scale(parent->LossyScale(), _scale) : _scale;
}

Vector2 Transform::Right() const {
    // Taken through the full matrix, so a mirrored x scale of -2 without rotation gives (-1, 0).
    return Unit(TransformVector({1, 0}));
}
Vector2 Transform::Up() const {
    return Unit(TransformVector({0, 1}));
}

}  // namespace Ombrel::Engine
