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
    void SetLocalPosition(Vector3 position) {
        _position = position;
        Moved();
    }
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees);
    Vector2 LocalScale() const { return _scale; }
    void SetLocalScale(Vector2 scale) {
        _scale = scale;
        Moved();
    }
    // The same scale on both axes.
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform}); }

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
    Affine2 LocalMatrix() const {
        return {_cos * _scale.x, _sin * _scale.x, -_sin * _scale.y,
                _cos * _scale.y, _position.x,     _position.y};
    }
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
    friend class GameObject;
    friend class World;
    // Forgets the kept world maps of this object and everything under it, after a change to its
    // place or its parent. An object whose map is unknown has none known below it, so the walk
    // stops there.
    void Moved();

    GameObject& _owner;
    Vector3 _position;
    float _rotation = 0;
    // The rotation's cosine and sine, kept with it: every renderer's world map is made each frame
    // from them, and most objects never turn.
    float _cos = 1;
    float _sin = 0;
    // The world map, kept until the object or an ancestor moves: each renderer asks for it every
    // frame, and most of the chain above it stands still.
    mutable Affine2 _world;
    mutable bool _worldKnown = false;
    Vector2 _scale{1, 1};
};

}  // namespace Ombrel::Engine
