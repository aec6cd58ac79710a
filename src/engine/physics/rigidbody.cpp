#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
PhysicsSystem* SystemOf(const Rigidbody& body) {
    return body.gameObject().GetWorld().FindSystem<PhysicsSystem>();
}
}  // namespace

void Rigidbody::OnEnable() {
    if (registered_) return;
    registered_ = true;
    gameObject().GetWorld().GetSystem<PhysicsSystem>().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* physics = SystemOf(*this)) physics->RemoveRigidbody(*this);
    body_ = nullptr;
}

glm::vec3 Rigidbody::GetVelocity() const {
    auto* physics = body_ ? SystemOf(*this) : nullptr;
    return physics ? physics->GetVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (auto* physics = body_ ? SystemOf(*this) : nullptr) physics->SetVelocity(*this, velocity);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    auto* physics = body_ ? SystemOf(*this) : nullptr;
    return physics ? physics->GetAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (auto* physics = body_ ? SystemOf(*this) : nullptr)
        physics->SetAngularVelocity(*this, radiansPerSecond);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    pendingLinear_[static_cast<int>(mode)] += force;
    hasPending_ = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    pendingAngular_[static_cast<int>(mode)] += torque;
    hasPending_ = true;
}

bool Rigidbody::IsSleeping() const {
    auto* physics = body_ ? SystemOf(*this) : nullptr;
    return physics && physics->IsSleeping(*this);
}

void Rigidbody::WakeUp() {
    if (auto* physics = body_ ? SystemOf(*this) : nullptr) physics->SetSleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (auto* physics = body_ ? SystemOf(*this) : nullptr) physics->SetSleeping(*this, true);
}

}  // namespace engine
