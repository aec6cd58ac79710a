// The physics system: its facade, the simulation's setup and rigid-body state while simulated.
#include "engine/physics/physics_system.h"

#include <memory>

#include "engine/physics/physics.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

Simulation::Simulation()
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    // Particles resting on boxes are the common pair: the dedicated
    // sphere-box test is several times cheaper than the general one.
    sphereBox_.m_swapped = false;
    boxSphere_.m_swapped = true;
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            &sphereBox_);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                            &boxSphere_);
    world_.setGravity(ToBt(physics_settings::Gravity()));
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Only moving objects need new bounds each step; moved statics are
    // updated when they are moved.
    world_.setForceUpdateAllAabbs(false);
    world_.getSolverInfo().m_numIterations = Physics::solverIterations;
    settingsVersion_ = Physics::SettingsVersion();
}

Simulation::~Simulation() {
    for (auto& entry : entries_) TearDown(*entry, false);
    bodies_.clear();
}

glm::vec3 Simulation::GetVelocity(const Rigidbody& r) const {
    return r.body_ && r.body_->rb ? ToGlm(r.body_->rb->getLinearVelocity()) : r.velocity_;
}

void Simulation::SetVelocity(Rigidbody& r, const glm::vec3& v) {
    r.velocity_ = v;
    if (r.body_ && r.body_->IsDynamic()) {
        Wake(*r.body_);
        r.body_->rb->setLinearVelocity(ToBt(v));
    }
}

glm::vec3 Simulation::GetAngularVelocity(const Rigidbody& r) const {
    return r.body_ && r.body_->rb ? ToGlm(r.body_->rb->getAngularVelocity()) : r.angularVelocity_;
}

void Simulation::SetAngularVelocity(Rigidbody& r, const glm::vec3& v) {
    r.angularVelocity_ = v;
    if (r.body_ && r.body_->IsDynamic()) {
        Wake(*r.body_);
        r.body_->rb->setAngularVelocity(ToBt(v));
    }
}

bool Simulation::IsSleeping(const Rigidbody& r) const {
    return r.body_ && r.body_->rb && r.body_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Simulation::SetSleeping(Rigidbody& r, bool sleeping) {
    if (!r.body_ || !r.body_->IsDynamic()) return;
    btRigidBody* rb = r.body_->rb;
    if (sleeping) {
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->setActivationState(ISLAND_SLEEPING);
    } else {
        Wake(*r.body_);
    }
}

PhysicsSystem::Stats Simulation::GetStats() const {
    PhysicsSystem::Stats s;
    s.bodies = world_.getNumCollisionObjects();
    for (auto& b : bodies_)
        if (b->IsDynamic() && b->rb->isActive()) ++s.awakeBodies;
    s.contactPairs = static_cast<int>(touching_.size());
    s.manifolds = const_cast<btCollisionDispatcher&>(dispatcher_).getNumManifolds();
    return s;
}

}  // namespace physics_detail

// ---------------------------------------------------------------- facade

PhysicsSystem::PhysicsSystem() : sim_(std::make_unique<physics_detail::Simulation>()) {}
PhysicsSystem::~PhysicsSystem() {
    physics_settings::Forget(this);
}

void PhysicsSystem::FixedStep(float step) {
    sim_->Step(step);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? Physics::queriesHitTriggers
                           : triggers == QueryTriggerInteraction::Collide;
    return sim_->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               RaycastHit& hit, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? Physics::queriesHitTriggers
                           : triggers == QueryTriggerInteraction::Collide;
    return sim_->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers);
}

void PhysicsSystem::SyncTransforms() {
    sim_->Prepare(false);
}
PhysicsSystem::Stats PhysicsSystem::GetStats() const {
    return sim_->GetStats();
}

void PhysicsSystem::AddCollider(Collider& collider) {
    sim_->AddCollider(collider);
}
void PhysicsSystem::RemoveCollider(Collider& collider) {
    sim_->RemoveCollider(collider);
}
void PhysicsSystem::AddRigidbody(Rigidbody& body) {
    sim_->AddRigidbody(body);
}
void PhysicsSystem::RemoveRigidbody(Rigidbody& body) {
    sim_->RemoveRigidbody(body);
}

glm::vec3 PhysicsSystem::GetVelocity(const Rigidbody& body) const {
    return sim_->GetVelocity(body);
}
void PhysicsSystem::SetVelocity(Rigidbody& body, const glm::vec3& v) {
    sim_->SetVelocity(body, v);
}
glm::vec3 PhysicsSystem::GetAngularVelocity(const Rigidbody& body) const {
    return sim_->GetAngularVelocity(body);
}
void PhysicsSystem::SetAngularVelocity(Rigidbody& body, const glm::vec3& v) {
    sim_->SetAngularVelocity(body, v);
}
bool PhysicsSystem::IsSleeping(const Rigidbody& body) const {
    return sim_->IsSleeping(body);
}
void PhysicsSystem::SetSleeping(Rigidbody& body, bool sleeping) {
    sim_->SetSleeping(body, sleeping);
}

}  // namespace engine
