// Bodies that settle on their own (Rigidbody::settleTime). The world sleeps
// whole islands of touching bodies, so one drop still rolling on top of a
// pile keeps the pile awake. A settled body is made massless, which the
// world treats as static: it joins no island and costs nothing until a
// moving body touches it, and it holds still meanwhile.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/physics_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

namespace {

// A settled body listens to pairs touching at most this far apart, as the
// contact events do.
constexpr float SETTLED_TOUCH = 0.02f;

// Whether `other`, touching a settled body, wakes it: something simulated
// that moves faster than the settled body's sleep speed, or a kinematic or
// code-moved body that is awake (the world wakes what those touch too).
bool Wakes(const Body& settled, const Body& other) {
    if (other.settled || other.trigger || other.empty || !other.co) return false;
    if (other.IsDynamic()) {
        if (!other.rb->isActive()) return false;
        float limit = settled.rigid.sleepThreshold;
        float speed2 = std::max(other.preVelocity.x * other.preVelocity.x +
                                    other.preVelocity.y * other.preVelocity.y +
                                    other.preVelocity.z * other.preVelocity.z,
                                other.rb->getLinearVelocity().length2());
        return speed2 > limit * limit;
    }
    return other.co->isKinematicObject() && other.co->isActive();
}

}  // namespace

void Simulation::SetMass(Body& body, float mass) {
    btRigidBody* rb = body.rb;
    btVector3 inertia(0, 0, 0);
    if (!body.empty) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    if (body.empty || inertia.isZero()) inertia = btVector3(1, 1, 1) * (mass * 0.4f * 0.01f);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
}

void Simulation::Wake(Body& body) {
    if (!body.rb) return;
    if (body.settled) {
        body.settled = false;
        SetMass(body, body.rigid.mass);
    }
    body.restTime = 0;
    body.rb->activate(true);
}

void Simulation::Settle(Body& body) {
    btRigidBody* rb = body.rb;
    rb->setLinearVelocity({0, 0, 0});
    rb->setAngularVelocity({0, 0, 0});
    rb->clearForces();
    rb->setMassProps(0, btVector3(0, 0, 0));  // also flags it static
    rb->updateInertiaTensor();
    rb->forceActivationState(ISLAND_SLEEPING);
    body.settled = true;
    body.restTime = 0;
}

// After a step: settled bodies that something moving touched take part again
// from the next step on.
void Simulation::WakeTouched() {
    int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || a->settled == b->settled) continue;
        Body& settled = a->settled ? *a : *b;
        Body& other = a->settled ? *b : *a;
        if (!Wakes(settled, other)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j)
            if (m->getContactPoint(j).getDistance() < SETTLED_TOUCH) {
                Wake(settled);
                break;
            }
    }
}

void Simulation::SettleResting() {
    for (auto& owned : bodies_) {
        Body& body = *owned;
        if (body.kind != BodyKind::Rigid || body.settled || !body.IsDynamic()) continue;
        const RigidDesc& d = body.rigid;
        if (!(d.settleTime > 0) || !(d.settleSpeed > 0)) continue;
        btRigidBody* rb = body.rb;
        if (!rb->isActive()) continue;  // the whole pile sleeps
        const btScalar spin = d.settleSpeed * ANGULAR_SLEEP_FACTOR / std::max(body.radius, 0.05f);
        if (rb->getLinearVelocity().length2() < d.settleSpeed * d.settleSpeed &&
            rb->getAngularVelocity().length2() < spin * spin) {
            body.restTime += step_;
        } else {
            body.restTime = 0;
        }
        if (body.restTime >= d.settleTime) Settle(body);
    }
}

}  // namespace physics_detail
}  // namespace engine
