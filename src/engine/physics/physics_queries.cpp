// Ray and sphere casts against the simulation.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_detail.h"

namespace engine {
namespace physics_detail {

struct Simulation::QueryHit {
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool hasPoint = false;
    int part = -1;
};

struct Simulation::Filter {
    int layerMask = 0;
    bool triggers = true;
    bool Accepts(btBroadphaseProxy* proxy) const {
        Body* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!b || b->empty || !b->inWorld) return false;
        // Live layer and state: a change since the last step already counts.
        if (!(LayerMask::MaskOf(b->object->GetLayer()) & layerMask)) return false;
        if (b->object->IsDestroying()) return false;
        return triggers || !b->trigger;
    }
};

// Boxes and spheres are answered in closed form: a ray through a scene
// otherwise pays a general convex cast for every box it passes (the table
// under a garment), and a probe sweep one per particle it passes.
enum class Simulation::Closed { NotApplicable, Miss, Hit };

// Ray from `o` along unit `d` up to `maxT` against a box or sphere. A ray
// that starts inside the shape does not report it.
Simulation::Closed Simulation::RayClosedForm(const btCollisionObject& co, const btVector3& o,
                                             const btVector3& d, btScalar maxT, btScalar inflate,
                                             btScalar& t, btVector3& normal) {
    const btCollisionShape* shape = co.getCollisionShape();
    const btTransform& xf = co.getWorldTransform();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() + inflate;
        btVector3 m = o - xf.getOrigin();
        btScalar b = m.dot(d), c = m.dot(m) - r * r;
        if (c < 0 || b > 0) return Closed::Miss;
        btScalar disc = b * b - c;
        if (disc < 0) return Closed::Miss;
        t = -b - std::sqrt(disc);
        if (t > maxT) return Closed::Miss;
        normal = (m + d * t).normalized();
        return Closed::Hit;
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && inflate == 0) {
        btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btVector3 lo = xf.invXform(o);
        btVector3 ld = xf.getBasis().transpose() * d;
        btScalar enter = -BT_LARGE_FLOAT, leave = maxT;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ld[i]) < btScalar(1e-12)) {
                if (lo[i] < -half[i] || lo[i] > half[i]) return Closed::Miss;
                continue;
            }
            btScalar inv = 1 / ld[i];
            btScalar t1 = (-half[i] - lo[i]) * inv, t2 = (half[i] - lo[i]) * inv;
            btScalar s = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t2);
            if (enter > leave) return Closed::Miss;
        }
        if (axis < 0 || enter < 0) return Closed::Miss;  // parallel inside, or starting inside
        t = enter;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        normal = xf.getBasis() * local;
        return Closed::Hit;
    }
    return Closed::NotApplicable;
}

struct Simulation::RayCallback : btCollisionWorld::RayResultCallback {
    Filter filter;
    QueryHit hit;
    btVector3 from{0, 0, 0}, dir{0, 0, 0};
    btScalar length = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy)) return false;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar t;
        btVector3 n;
        switch (RayClosedForm(*co, from, dir, length * m_closestHitFraction, 0, t, n)) {
            case Closed::NotApplicable:
                return true;
            case Closed::Miss:
                return false;
            case Closed::Hit:
                break;
        }
        auto& self = const_cast<RayCallback&>(*this);
        self.m_closestHitFraction = t / length;
        self.m_collisionObject = co;
        self.hit = {co, t / length, n, from + dir * t, true, -1};
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit.object = r.m_collisionObject;
        hit.fraction = r.m_hitFraction;
        hit.normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.hasPoint = false;
        hit.part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct Simulation::SweepCallback : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    QueryHit hit;
    btVector3 from{0, 0, 0}, dir{0, 0, 0};
    btScalar length = 0, radius = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.Accepts(proxy)) return false;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
        btScalar t;
        btVector3 n;
        if (RayClosedForm(*co, from, dir, length * m_closestHitFraction, radius, t, n) !=
            Closed::Hit)
            return false;
        if (!(t > 0)) return false;  // touching at the start counts as overlapping
        auto& self = const_cast<SweepCallback&>(*this);
        self.m_closestHitFraction = t / length;
        btScalar r = static_cast<const btSphereShape*>(co->getCollisionShape())->getRadius();
        self.hit = {co, t / length, n, co->getWorldTransform().getOrigin() + n * r, true, -1};
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // A shape the sphere already overlaps at the start is not a hit.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.object = r.m_hitCollisionObject;
        hit.fraction = r.m_hitFraction;
        hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
        hit.point = r.m_hitPointLocal;  // world space for sweeps
        hit.hasPoint = true;
        hit.part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// How far a query from `origin` can usefully go: past every body's bounds.
float Simulation::Reach(const glm::vec3& origin, float extra) {
    if (bodies_.empty()) return 0;
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    if (!(lo.x() <= hi.x() && lo.y() <= hi.y() && lo.z() <= hi.z())) return 0;
    glm::vec3 l = ToGlm(lo), h = ToGlm(hi);
    glm::vec3 far = glm::max(glm::abs(origin - l), glm::abs(origin - h));
    return glm::length(far) + extra + 1.0f;
}

bool Simulation::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& out,
                         float maxDistance, int layerMask, bool triggers) {
    PrepareQuery();
    float len2 = glm::dot(direction, direction);
    if (!(len2 > 0) || !(maxDistance > 0) || !std::isfinite(len2)) return false;
    glm::vec3 dir = direction / std::sqrt(len2);
    float length = std::min(maxDistance, Reach(origin, 0));
    if (!(length > 0)) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb;
    cb.filter = {layerMask, triggers};
    cb.from = from;
    cb.dir = ToBt(dir);
    cb.length = length;
    if (!Physics::queriesHitBackfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    world_.rayTest(from, to, cb);
    if (!cb.hit.object) return false;
    QueryHit& h = cb.hit;
    if (!h.hasPoint) h.point = from.lerp(to, h.fraction);
    FillHit(h, origin, dir, h.fraction * length, out);
    return true;
}

bool Simulation::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                            RaycastHit& out, float maxDistance, int layerMask, bool triggers) {
    PrepareQuery();
    float len2 = glm::dot(direction, direction);
    if (!(len2 > 0) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(len2)) return false;
    glm::vec3 dir = direction / std::sqrt(len2);
    float length = std::min(maxDistance, Reach(origin, radius));
    if (!(length > 0)) return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCallback cb;
    cb.filter = {layerMask, triggers};
    cb.from = from.getOrigin();
    cb.dir = ToBt(dir);
    cb.length = length;
    cb.radius = radius;
    world_.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit.object) return false;
    FillHit(cb.hit, origin, dir, cb.hit.fraction * length, out);
    return true;
}

void Simulation::FillHit(const QueryHit& h, const glm::vec3& origin, const glm::vec3& dir,
                         float distance, RaycastHit& out) {
    Body* body = BodyOf(h.object);
    out = RaycastHit{};
    out.point = ToGlm(h.point);
    out.normal = glm::normalize(ToGlm(h.normal));
    out.distance = distance;
    Slot* slot = body->SlotFor(h.part);
    out.collider = slot->collider;
    out.gameObject = &slot->collider->gameObject();
    out.rigidbody = body->rigidbody;
    if (slot->mesh && !body->root && h.part >= 0) {
        out.triangleIndex = h.part;
        MeshSurface(*body, *slot, h.part, out.point, dir, out);
    }
}

// Texture coordinate and exact face normal at a point on a mesh triangle.
void Simulation::MeshSurface(const Body& body, const Slot& slot, int triangle,
                             const glm::vec3& worldPoint, const glm::vec3& dir, RaycastHit& out) {
    const CollisionMesh& m = *slot.mesh->mesh;
    size_t base = static_cast<size_t>(triangle) * 3;
    if (base + 2 >= m.indices.size()) return;
    uint32_t i0 = m.indices[base], i1 = m.indices[base + 1], i2 = m.indices[base + 2];
    const btTransform& t = body.co->getWorldTransform();
    glm::vec3 s = slot.meshScale;
    glm::vec3 a = m.positions[i0] * s, b = m.positions[i1] * s, c = m.positions[i2] * s;
    glm::vec3 p = ToGlm(t.invXform(ToBt(worldPoint)));
    glm::vec3 e1 = b - a, e2 = c - a, ep = p - a;
    float d11 = glm::dot(e1, e1), d12 = glm::dot(e1, e2), d22 = glm::dot(e2, e2);
    float dp1 = glm::dot(ep, e1), dp2 = glm::dot(ep, e2);
    float denom = d11 * d22 - d12 * d12;
    glm::vec3 n = glm::cross(e1, e2);
    if (glm::dot(n, n) > 0) {
        glm::vec3 wn = glm::normalize(ToGlm(t.getBasis() * ToBt(n)));
        out.normal = glm::dot(wn, dir) > 0 ? -wn : wn;
    }
    if (m.uvs.empty() || denom == 0) return;
    float v = (d22 * dp1 - d12 * dp2) / denom;
    float w = (d11 * dp2 - d12 * dp1) / denom;
    float u = 1.0f - v - w;
    out.textureCoord = m.uvs[i0] * u + m.uvs[i1] * v + m.uvs[i2] * w;
}

void Simulation::PrepareQuery() {
    if (Physics::autoSyncTransforms) {
        Prepare(false);
    } else {
        ApplySettings();
        Flush(false);
    }
}

}  // namespace physics_detail
}  // namespace engine
