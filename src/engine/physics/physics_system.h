#pragma once
// The physics world of one engine World. Colliders and rigid bodies register
// themselves when enabled and leave when disabled or destroyed. Each fixed
// step it:
//   1. builds the bodies of newly enabled components and drops those of
//      objects being destroyed,
//   2. pushes transforms, layers and settings changed by game code into the
//      simulation (a moved non-kinematic body is teleported),
//   3. applies the gathered forces and steps the simulation by the fixed step,
//   4. writes the moved bodies back to their transforms,
//   5. calls OnCollisionEnter / OnTriggerEnter on every component of both
//      objects of each pair that started touching in this step.
// The simulation is deterministic: the same objects created in the same order
// with the same inputs give the same results.
#include <cstdint>
#include <memory>

#include "engine/core/system.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {
struct Body;
class Simulation;
}  // namespace physics_detail

class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float step) override;

    // Queries (Physics:: forwards here for the current world).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    // Builds pending bodies and pushes moved transforms, as before a step.
    void SyncTransforms();

    struct Stats {
        int bodies = 0;        // collision objects in the simulation
        int awakeBodies = 0;   // non-kinematic bodies not sleeping
        int contactPairs = 0;  // collider pairs touching after the last step
        int manifolds = 0;
    };
    Stats GetStats() const;

    // Component registration (called by the components).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    // Rigidbody state while it is in the simulation.
    glm::vec3 GetVelocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const glm::vec3& velocity);
    bool IsSleeping(const Rigidbody& body) const;
    void SetSleeping(Rigidbody& body, bool sleeping);

  private:
    std::unique_ptr<physics_detail::Simulation> sim_;
};

}  // namespace engine
