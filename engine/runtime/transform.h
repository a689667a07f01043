#pragma once
// Where an object stands: local position, rotation about z (degrees, counter-clockwise) and x/y
// scale, relative to the parent object. The world map is the 2D affine chain of the ancestors; depth
// (z) only adds up the chain, since nothing here tilts out of the plane.

#include "engine/math/geometry.h"

namespace Ombrel::Engine {

class GameObject;

// Where an object sits in its parent: position, z-rotation and scale, and the maps to and from the world.
class Transform {
  public:
    // The transform of an object, made with it.
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The object it places.
    GameObject& Owner() const { return _owner; }
    // The parent object's transform; nullptr for a root object.
    Transform* Parent() const;

    // Position, rotation in degrees and scale in the parent.
    Vector3 LocalPosition() const { return _position; }
    void SetLocalPosition(Vector3 position) { _position = position; }
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees) { _rotation = degrees; }
    Vector2 LocalScale() const { return _scale; }
    void SetLocalScale(Vector2 scale) { _scale = scale; }

    // World position of the origin; setting it moves the object so its origin lands there.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // World rotation about z: the sum of the local rotations up the chain.
    float Rotation() const;
    void SetRotation(float degrees);
    // The product of the scales up the chain, ignoring the shear a rotated child of a non-uniformly
    // scaled parent picks up.
    Vector2 LossyScale() const;

    // The map from the object's space to its parent's, and to the world.
    Affine2 LocalMatrix() const { return Affine2::Trs(_position.XY(), _rotation, _scale); }
    Affine2 LocalToWorld() const;
    // The identity when the chain has a zero scale, so callers never see NaNs.
    Affine2 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformVector(Vector2 local) const { return LocalToWorld().ApplyVector(local); }
    Vector2 InverseTransformVector(Vector2 world) const { return WorldToLocal().ApplyVector(world); }
    // The local x and y axes in the world, unit length (zero when squashed flat).
    Vector2 Right() const;
    Vector2 Up() const;

  private:
    GameObject& _owner;
    Vector3 _position;
    float _rotation = 0;
    Vector2 _scale{1, 1};
};

}  // namespace Ombrel::Engine
