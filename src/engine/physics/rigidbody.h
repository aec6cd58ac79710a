#pragma once
// A simulated body. The physics step moves the object (its world position and
// rotation) unless the body is kinematic, in which case the object's transform
// moves the body and pushes what it touches. Moving a non-kinematic body's
// transform from game code teleports it, keeping its velocity.
//
// Settings are plain fields read at every physics step, so a change (mass,
// gravity, kinematic) takes effect from the next step.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class PhysicsSystem;
namespace physics_detail {
struct Body;
class Simulation;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // mass * distance / time, applied at once at the next step
    VelocityChange,  // like Impulse, ignoring mass
};

class Rigidbody : public Component {
  public:
    float mass = 1.0f;  // kept above zero
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;          // linear: velocity shrinks by 1 / (1 + drag * step) each step
    float angularDrag = 0.05f;  // the same for the spin
    bool freezeRotation = false;
    // Sweeps fast bodies between steps so that they do not pass through thin walls.
    bool continuousCollision = false;
    // Below this speed (and a matching spin) for two seconds the body sleeps
    // until something touches it, which is what keeps resting piles cheap.
    float sleepThreshold = 0.1f;
    // Both above zero: a body that stays below `settleSpeed` (and a matching
    // spin) for `settleTime` seconds settles on its own, whatever the bodies
    // it touches do, and holds still like a wall until a body faster than
    // its sleep speed or a moving kinematic body touches it, game code moves
    // or pushes it, or WakeUp. IsSleeping() is true while it is settled. This
    // lets the resting bottom of a deep pile cost nothing while more lands on
    // top and the surface still flows, which whole-pile sleeping never allows.
    float settleSpeed = 0.0f;
    float settleTime = 0.0f;

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // Forces gather until the next physics step; they act on the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend class physics_detail::Simulation;
    physics_detail::Body* body_ = nullptr;
    bool registered_ = false;
    // Kept here while the body is out of the world, and the forces of the
    // next step by ForceMode.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingLinear_[4] = {};
    glm::vec3 pendingAngular_[4] = {};
    bool hasPending_ = false;
};

}  // namespace engine
