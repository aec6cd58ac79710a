// The fixed step: game-code edits into the simulation, forces, and motion back to the transforms.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

void Simulation::Step(float step) {
    step_ = step;
    Prepare(true);
    world_.stepSimulation(step, 0, step);
    WriteBack();
    CollectContacts();
    WakeTouched();
    SettleResting();
    Dispatch();
}

// Registrations and game-code edits into the simulation. Before a step
// everything is read; before a query only what game code places (a
// simulated body moved by code follows at the next step), and objects
// being destroyed are skipped by the query filter instead.
void Simulation::Prepare(bool forStep) {
    ApplySettings();
    Flush(forStep);
    if (!forStep) {
        RefreshPlacedByCode();
        for (Body* b : placedByCode_)
            if (ShapeEdited(*b)) {
                PrepareRebuilds(false);
                return;
            }
        for (Body* b : placedByCode_) SyncIn(*b, false);
        return;
    }
    PrepareRebuilds(true);
}

void Simulation::PrepareRebuilds(bool forStep) {
    // Edited collider fields or a new scale rebuild that object first.
    rebuild_.clear();
    for (auto& b : bodies_)
        if (ShapeEdited(*b)) {
            Entry* e = FindEntry(b->object);
            if (e && std::find(rebuild_.begin(), rebuild_.end(), e) == rebuild_.end())
                rebuild_.push_back(e);
        }
    for (Entry* e : rebuild_) {
        MarkDirty(*e);
        e->dirty = false;
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), e->object), dirty_.end());
        Build(*e);
        for (Body* b : e->bodies) b->seen = b->placed;
    }
    for (auto& b : bodies_) SyncIn(*b, forStep);
}

void Simulation::RefreshPlacedByCode() {
    if (!placedDirty_) return;
    placedDirty_ = false;
    placedByCode_.clear();
    for (auto& b : bodies_)
        if (!b->IsDynamic()) placedByCode_.push_back(b.get());
}

float Simulation::DampingFor(float drag, float step) {
    if (!(drag > 0) || !(step > 0)) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

RigidDesc Simulation::DescribeRigid(const Rigidbody& r) const {
    RigidDesc d;
    d.mass = std::max(r.mass, 1e-7f);
    d.useGravity = r.useGravity;
    d.isKinematic = r.isKinematic;
    d.drag = r.drag;
    d.angularDrag = r.angularDrag;
    d.freezeRotation = r.freezeRotation;
    d.continuousCollision = r.continuousCollision;
    d.sleepThreshold = r.sleepThreshold;
    d.settleSpeed = r.settleSpeed;
    d.settleTime = r.settleTime;
    d.step = step_;
    return d;
}

// Pushes the Rigidbody's fields into the simulated body.
void Simulation::ApplyRigid(Body& body, bool initial) {
    Rigidbody& r = *body.rigidbody;
    RigidDesc d = DescribeRigid(r);
    d.isKinematic = d.isKinematic || body.forcedKinematic;
    if (!initial && d == body.rigid) return;
    if (body.settled) Wake(body);
    btRigidBody* rb = body.rb;
    bool kinematicChanged = initial || d.isKinematic != body.rigid.isKinematic;
    bool wasInWorld = body.inWorld;
    if (kinematicChanged && wasInWorld) RemoveFromWorld(body);
    if (d.isKinematic) {
        rb->setCollisionFlags((rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    } else {
        rb->setCollisionFlags(rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                          btCollisionObject::CF_STATIC_OBJECT));
        SetMass(body, d.mass);
        if (kinematicChanged) {
            // Motion a kinematic body got from its transform is not momentum.
            if (!initial) {
                rb->setLinearVelocity({0, 0, 0});
                rb->setAngularVelocity({0, 0, 0});
            }
            rb->forceActivationState(ACTIVE_TAG);
        }
    }
    // Gyroscopic terms cost a solve per body and show nowhere in this game.
    rb->setFlags((rb->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                 ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb->setGravity(d.useGravity && !d.isKinematic ? ToBt(physics_settings::Gravity())
                                                  : btVector3(0, 0, 0));
    rb->setDamping(DampingFor(d.drag, d.step), DampingFor(d.angularDrag, d.step));
    btVector3 angular = d.freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
    rb->setAngularFactor(angular);
    if (d.freezeRotation) rb->setAngularVelocity({0, 0, 0});
    btScalar radius = 1;
    if (!body.empty) {
        btVector3 center;
        rb->getCollisionShape()->getBoundingSphere(center, radius);
    }
    body.radius = radius;
    rb->setSleepingThresholds(d.sleepThreshold, d.sleepThreshold * ANGULAR_SLEEP_FACTOR /
                                                    std::max<btScalar>(radius, 0.05f));
    if (d.continuousCollision && !body.empty) {
        btVector3 center;
        btScalar radius;
        rb->getCollisionShape()->getBoundingSphere(center, radius);
        rb->setCcdMotionThreshold(radius * 0.5f);
        rb->setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        rb->setCcdMotionThreshold(0);
        rb->setCcdSweptSphereRadius(0);
    }
    if (!initial && d.mass != body.rigid.mass) rb->activate(true);
    body.rigid = d;
    if (kinematicChanged) placedDirty_ = true;
    if (kinematicChanged && wasInWorld) AddToWorld(body);
}

void Simulation::ApplySettings() {
    btContactSolverInfo& solver = world_.getSolverInfo();
    solver.m_numIterations = std::max(1, Physics::solverIterations);
    solver.m_splitImpulse = 1;
    solver.m_splitImpulsePenetrationThreshold = Physics::splitImpulse ? 0.0f : -0.04f;
    solver.m_globalCfm = std::max(0.0f, Physics::contactSoftness);
    int mode =
        solver.m_solverMode & ~(SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_RANDMIZE_ORDER);
    if (Physics::randomizeSolverOrder) mode |= SOLVER_RANDMIZE_ORDER;
    if (Physics::frictionCaching) mode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    solver.m_solverMode = mode;
    int version = Physics::SettingsVersion();
    if (version == settingsVersion_) return;
    settingsVersion_ = version;
    world_.setGravity(ToBt(physics_settings::Gravity()));
    for (auto& b : bodies_) {
        if (b->kind == BodyKind::Rigid) {
            b->rigid.step = -1;  // forces a refresh of gravity
            ApplyRigid(*b, false);
        }
        if (b->inWorld && MaskFor(*b) != b->mask) Reinsert(*b);
    }
}

// Reads the placing object's matrix for this sync; true when a collider's
// fields or the object's scale no longer match the built shapes.
bool Simulation::ShapeEdited(Body& body) {
    body.seen = body.UnmovedRoot() ? body.placed : body.object->transform.GetLocalToWorldMatrix();
    glm::vec3 scale = body.seen == body.placed || body.slots.empty()
                          ? (body.slots.empty() ? glm::vec3(1.0f) : body.slots[0].desc.scale)
                          : body.object->transform.GetLossyScale();
    for (Slot& s : body.slots)
        if (!(Describe(*s.collider, scale) == s.desc)) return true;
    return false;
}

// Game-code changes of one body's object into the simulation.
void Simulation::SyncIn(Body& body, bool forStep) {
    GameObject& object = *body.object;
    const glm::mat4& placed = body.seen;
    bool moved = placed != body.placed;
    if (body.kind == BodyKind::Rigid) ApplyRigid(body, false);
    if (object.GetLayer() != body.layer) {
        body.layer = object.GetLayer();
        Reinsert(body);
    }
    if (moved) {
        body.Placed(placed);
        if (body.kind == BodyKind::Rigid) {
            btTransform pose = PoseOf(object);
            body.rb->setWorldTransform(pose);
            if (body.IsDynamic()) {
                body.rb->setInterpolationWorldTransform(pose);
                Wake(body);
            }
            body.lastPose = pose;
        } else {
            body.co->setWorldTransform(SinglePose(body, object));
            if (body.kind == BodyKind::Static && !body.moved) {
                // Moved once, likely to move again: let it wake what it touches.
                body.moved = true;
                body.co->setCollisionFlags(
                    (body.co->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
                body.co->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
        if (body.inWorld) world_.updateSingleAabb(body.co.get());
    }
    if (forStep && body.kind == BodyKind::Rigid) {
        Rigidbody& r = *body.rigidbody;
        if (r.hasPending_) {
            if (body.IsDynamic()) {
                Wake(body);
                ApplyPending(*body.rb, r);
            }
            for (int m = 0; m < 4; ++m)
                r.pendingLinear_[m] = r.pendingAngular_[m] = glm::vec3(0.0f);
            r.hasPending_ = false;
        }
        body.preVelocity = ToGlm(body.rb->getLinearVelocity());
    }
}

// The forces gathered since the last step. Mass-free modes scale by the
// body's current mass (or inertia) so that they act the same on any body.
void Simulation::ApplyPending(btRigidBody& rb, const Rigidbody& r) {
    using M = ForceMode;
    auto lin = [&](M m) { return ToBt(r.pendingLinear_[static_cast<int>(m)]); };
    auto ang = [&](M m) { return ToBt(r.pendingAngular_[static_cast<int>(m)]); };
    btScalar mass = rb.getMass();
    btVector3 force = lin(M::Force) + lin(M::Acceleration) * mass;
    btVector3 impulse = lin(M::Impulse) + lin(M::VelocityChange) * mass;
    btVector3 torque = ang(M::Force);
    btVector3 angularImpulse = ang(M::Impulse);
    btVector3 angularAccel = ang(M::Acceleration), angularDelta = ang(M::VelocityChange);
    if (!angularAccel.isZero() || !angularDelta.isZero()) {
        btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
        torque += inertia * angularAccel;
        angularImpulse += inertia * angularDelta;
    }
    if (!force.isZero()) rb.applyCentralForce(force);
    if (!impulse.isZero()) rb.applyCentralImpulse(impulse);
    if (!torque.isZero()) rb.applyTorque(torque);
    if (!angularImpulse.isZero()) rb.applyTorqueImpulse(angularImpulse);
    rb.activate(true);
}

// Simulated motion back into the transforms.
void Simulation::WriteBack() {
    for (auto& owned : bodies_) {
        Body& body = *owned;
        if (body.kind != BodyKind::Rigid || !body.IsDynamic()) continue;
        const btTransform& pose = body.rb->getWorldTransform();
        if (pose == body.lastPose) continue;
        body.lastPose = pose;
        Transform& t = body.object->transform;
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
        body.Placed(t.GetLocalToWorldMatrix());
    }
}

}  // namespace physics_detail
}  // namespace engine
