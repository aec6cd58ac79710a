#pragma once
// Collision shapes. A collider is a component on a scene object; the object's
// transform places it (its lossy scale scales the shape) and the object's
// layer decides what it touches. Colliders on an object with a Rigidbody move
// with that body; colliders without one are static and follow their transform
// when game code moves them. A trigger touches but never pushes: it reports
// OnTriggerEnter instead of OnCollisionEnter.
//
// Fields may be changed at any time; the physics world picks the change up at
// its next step or query. Which rigid body a collider belongs to is settled
// when it (or the body) is enabled: re-enable it after moving it under
// another body.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
namespace physics_detail {
struct Body;
class Simulation;
}  // namespace physics_detail

enum class ColliderType { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
  public:
    bool isTrigger = false;
    // Surface roughness: 0 slides like ice. Two touching surfaces grip with
    // the product of their values; a rigid body takes its first collider's.
    float friction = 0.6f;

    virtual ColliderType GetType() const = 0;
    // The rigid body this collider moves with: the live Rigidbody on its object,
    // or on the nearest ancestor that has one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool IsInPhysicsWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend class physics_detail::Simulation;
    physics_detail::Body* body_ = nullptr;  // set while built into the world
    int slot_ = 0;                          // index among the body's shapes
    bool registered_ = false;
    bool warnedChild_ = false;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // in the object's local space
    glm::vec3 size{1.0f};    // full edge lengths before scaling
    ColliderType GetType() const override { return ColliderType::Box; }
};

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // scaled by the largest axis of the lossy scale
    ColliderType GetType() const override { return ColliderType::Sphere; }
};

class CapsuleCollider : public Collider {
  public:
    enum Direction { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = Y_AXIS;
    ColliderType GetType() const override { return ColliderType::Capsule; }
};

}  // namespace engine
