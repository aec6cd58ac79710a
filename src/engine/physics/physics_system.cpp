#include "engine/physics/physics_system.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Project-wide settings read by every world.
namespace physics_settings {
uint32_t& LayerMaskRow(int layer);
glm::vec3& Gravity();
void Forget(PhysicsSystem* system);
}  // namespace physics_settings

namespace physics_detail {

namespace {

// A solid pair starts touching from this gap on (resting contacts hover
// around zero) and stays touching up to the wider one, so that a resting
// pair does not flicker in and out.
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float CONTACT_KEEP = 0.02f;
// Triggers start at real overlap.
constexpr float TRIGGER_OFFSET = 0.0f;
constexpr float TRIGGER_KEEP = 0.005f;
constexpr float DEFAULT_FRICTION = 0.6f;
// A resting body's spin may reach this many times its sleep speed divided by
// its radius: the same kinetic energy for a small body spins it faster.
constexpr float ANGULAR_SLEEP_FACTOR = 1.6f;
constexpr float MIN_EXTENT = 1e-4f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

uint64_t InstanceIdOf(const Collider* c) {
    return c->GetInstanceId();
}

struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
};
PairKey MakeKey(const Collider* x, const Collider* y) {
    uint64_t a = InstanceIdOf(x), b = InstanceIdOf(y);
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

// What a collider's shape was built from; a difference means a rebuild.
struct ShapeDesc {
    ColliderType type = ColliderType::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    float radius = 0;
    float height = 0;
    int direction = 0;
    const CollisionMesh* mesh = nullptr;
    bool convex = false;
    bool trigger = false;
    float friction = 0;
    glm::vec3 scale{1.0f};
    bool operator==(const ShapeDesc&) const = default;
};

ShapeDesc Describe(const Collider& c, const glm::vec3& scale) {
    ShapeDesc d;
    d.type = c.GetType();
    d.trigger = c.isTrigger;
    d.friction = c.friction;
    d.scale = scale;
    switch (d.type) {
        case ColliderType::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            d.center = b.center;
            d.size = b.size;
            break;
        }
        case ColliderType::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            d.center = s.center;
            d.radius = s.radius;
            break;
        }
        case ColliderType::Capsule: {
            auto& s = static_cast<const CapsuleCollider&>(c);
            d.center = s.center;
            d.radius = s.radius;
            d.height = s.height;
            d.direction = s.direction;
            break;
        }
        case ColliderType::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            d.mesh = m.sharedMesh.get();
            d.convex = m.convex;
            break;
        }
    }
    return d;
}

bool IsConcaveMesh(const Collider& c) {
    return c.GetType() == ColliderType::Mesh && !static_cast<const MeshCollider&>(c).convex;
}

// The search tree of one shared mesh; copies of a template share it.
struct MeshData {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    int users = 0;
};

struct Slot {
    Collider* collider = nullptr;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;  // null when the collider has no usable shape
    MeshData* mesh = nullptr;                 // concave mesh data
    glm::vec3 offset{0.0f};                   // scaled centre in the placing object's space
    glm::vec3 meshScale{1.0f};                // scale the mesh tree is seen through
};

enum class BodyKind {
    Static,    // collider without a rigid body
    Follower,  // trigger, or a shape that moves with an object but is not simulated
    Rigid,     // the Rigidbody's own simulated body
};

struct RigidDesc {
    float mass = 0;
    bool useGravity = false;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0;
    bool freezeRotation = false;
    bool continuousCollision = false;
    float sleepThreshold = 0;
    float step = 0;
    bool operator==(const RigidDesc&) const = default;
};

struct Body {
    BodyKind kind = BodyKind::Static;
    GameObject* object = nullptr;    // whose transform places it
    Rigidbody* rigidbody = nullptr;  // Rigid: its component; others: the attached body, if any
    std::vector<Slot> slots;
    std::vector<int> childSlot;              // compound child index -> slot
    std::unique_ptr<btCollisionShape> root;  // compound or empty shape; null for one direct shape
    std::unique_ptr<btCollisionObject> co;
    btRigidBody* rb = nullptr;
    bool trigger = false;
    bool empty = false;            // no usable shape: kept only to notice edits
    bool moved = false;            // a static collider that game code moves: handled as kinematic
    bool forcedKinematic = false;  // carries a concave mesh, which cannot be simulated
    bool inWorld = false;
    int layer = 0;
    int group = 0;
    int mask = 0;
    glm::mat4 placed{0.0f};  // placing object's world matrix at the last sync
    glm::mat4 seen{0.0f};    // the same matrix as read by the current sync
    // Local placement behind `placed`: for a root object an unchanged local
    // placement means an unchanged world matrix, which is far cheaper to see.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{0.0f};

    void Placed(const glm::mat4& matrix) {
        placed = matrix;
        const Transform& t = object->transform;
        localPosition = t.localPosition;
        localRotation = t.localRotation;
        localScale = t.localScale;
    }
    bool UnmovedRoot() const {
        const Transform& t = object->transform;
        return !object->GetParent() && t.localPosition == localPosition &&
               t.localRotation == localRotation && t.localScale == localScale;
    }
    btTransform lastPose;  // Rigid: pose last written to (or read from) the transform
    RigidDesc rigid;
    glm::vec3 preVelocity{0.0f};

    bool IsDynamic() const { return rb && !rb->isStaticOrKinematicObject(); }
    // The slot a ray hit or contact names: a compound reports its child index,
    // a single shape reports a triangle index (or nothing), which is ignored.
    Slot* SlotFor(int part) {
        if (slots.empty()) return nullptr;
        if (childSlot.empty()) return &slots[0];
        int child = root && !empty ? part : 0;
        if (child < 0 || child >= static_cast<int>(childSlot.size())) child = 0;
        return &slots[childSlot[child]];
    }
};

Body* BodyOf(const btCollisionObject* co) {
    return co ? static_cast<Body*>(co->getUserPointer()) : nullptr;
}

// The registrations of one scene object.
struct Entry {
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Body*> bodies;
    bool dirty = false;
};

// Broadphase pairs: the layer matrix, never two parts of one object or body,
// and only pairs that can respond or report (something simulated or a trigger).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->object == b->object) return false;
        if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
        return a->trigger || b->trigger || a->IsDynamic() || b->IsDynamic();
    }
};

// One touching contact point found after a step.
struct Touch {
    PairKey key;
    uint32_t order;  // detection order
    Collider* a;
    Collider* b;
    Body* bodyA;
    Body* bodyB;
    const btManifoldPoint* point;
    bool trigger;
    bool entering;  // close enough to start a contact, not only to keep one
};

struct ContactEvent {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // seen from a
    glm::vec3 impulse{0.0f};             // on a
    glm::vec3 relativeVelocity{0.0f};    // a minus b
};

class Simulation {
  public:
    Simulation() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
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

    ~Simulation() {
        for (auto& entry : entries_) TearDown(*entry, false);
        bodies_.clear();
    }

    // ------------------------------------------------------------ registry

    void AddCollider(Collider& c) {
        Entry& e = EntryFor(c.gameObject());
        if (std::find(e.colliders.begin(), e.colliders.end(), &c) == e.colliders.end())
            e.colliders.push_back(&c);
        MarkDirty(e);
    }

    void RemoveCollider(Collider& c) {
        Entry* e = FindEntry(&c.gameObject());
        if (!e) return;
        e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), &c),
                           e->colliders.end());
        MarkDirty(*e);
        c.body_ = nullptr;
        // Leaving the world ends its contacts: coming back is a new entry.
        uint64_t id = InstanceIdOf(&c);
        touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                       [&](const PairKey& k) { return k.a == id || k.b == id; }),
                        touching_.end());
        DropIfEmpty(*e);
    }

    void AddRigidbody(Rigidbody& r) {
        Entry& e = EntryFor(r.gameObject());
        e.rigidbody = &r;
        MarkDirty(e);
        MarkDescendantsDirty(r.gameObject());
    }

    void RemoveRigidbody(Rigidbody& r) {
        Entry* e = FindEntry(&r.gameObject());
        if (!e || e->rigidbody != &r) return;
        MarkDirty(*e);
        e->rigidbody = nullptr;
        r.body_ = nullptr;
        MarkDescendantsDirty(r.gameObject());
        DropIfEmpty(*e);
    }

    // ------------------------------------------------------------ stepping

    void Step(float step) {
        step_ = step;
        Prepare(true);
        world_.stepSimulation(step, 0, step);
        WriteBack();
        CollectContacts();
        Dispatch();
    }

    // Registrations and game-code edits into the simulation. Before a step
    // everything is read; before a query only what game code places (a
    // simulated body moved by code follows at the next step), and objects
    // being destroyed are skipped by the query filter instead.
    void Prepare(bool forStep) {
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

    void PrepareRebuilds(bool forStep) {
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

    void RefreshPlacedByCode() {
        if (!placedDirty_) return;
        placedDirty_ = false;
        placedByCode_.clear();
        for (auto& b : bodies_)
            if (!b->IsDynamic()) placedByCode_.push_back(b.get());
    }

    // ------------------------------------------------------------ queries

    struct QueryHit {
        const btCollisionObject* object = nullptr;
        float fraction = 1;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
        bool hasPoint = false;
        int part = -1;
    };

    struct Filter {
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
    enum class Closed { NotApplicable, Miss, Hit };

    // Ray from `o` along unit `d` up to `maxT` against a box or sphere. A ray
    // that starts inside the shape does not report it.
    static Closed RayClosedForm(const btCollisionObject& co, const btVector3& o, const btVector3& d,
                                btScalar maxT, btScalar inflate, btScalar& t, btVector3& normal) {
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

    struct RayCallback : btCollisionWorld::RayResultCallback {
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
            hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() *
                                                  r.m_hitNormalLocal;
            hit.hasPoint = false;
            hit.part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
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
            hit.normal =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit.point = r.m_hitPointLocal;  // world space for sweeps
            hit.hasPoint = true;
            hit.part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    // How far a query from `origin` can usefully go: past every body's bounds.
    float Reach(const glm::vec3& origin, float extra) {
        if (bodies_.empty()) return 0;
        btVector3 lo, hi;
        broadphase_.getBroadphaseAabb(lo, hi);
        if (!(lo.x() <= hi.x() && lo.y() <= hi.y() && lo.z() <= hi.z())) return 0;
        glm::vec3 l = ToGlm(lo), h = ToGlm(hi);
        glm::vec3 far = glm::max(glm::abs(origin - l), glm::abs(origin - h));
        return glm::length(far) + extra + 1.0f;
    }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& out,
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
        if (!Physics::queriesHitBackfaces)
            cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        world_.rayTest(from, to, cb);
        if (!cb.hit.object) return false;
        QueryHit& h = cb.hit;
        if (!h.hasPoint) h.point = from.lerp(to, h.fraction);
        FillHit(h, origin, dir, h.fraction * length, out);
        return true;
    }

    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& out, float maxDistance, int layerMask, bool triggers) {
        PrepareQuery();
        float len2 = glm::dot(direction, direction);
        if (!(len2 > 0) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(len2))
            return false;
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

    void FillHit(const QueryHit& h, const glm::vec3& origin, const glm::vec3& dir, float distance,
                 RaycastHit& out) {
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
    static void MeshSurface(const Body& body, const Slot& slot, int triangle,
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

    void PrepareQuery() {
        if (Physics::autoSyncTransforms) {
            Prepare(false);
        } else {
            ApplySettings();
            Flush(false);
        }
    }

    // ------------------------------------------------------------ rigid state

    glm::vec3 GetVelocity(const Rigidbody& r) const {
        return r.body_ && r.body_->rb ? ToGlm(r.body_->rb->getLinearVelocity()) : r.velocity_;
    }
    void SetVelocity(Rigidbody& r, const glm::vec3& v) {
        r.velocity_ = v;
        if (r.body_ && r.body_->IsDynamic()) {
            r.body_->rb->setLinearVelocity(ToBt(v));
            r.body_->rb->activate(true);
        }
    }
    glm::vec3 GetAngularVelocity(const Rigidbody& r) const {
        return r.body_ && r.body_->rb ? ToGlm(r.body_->rb->getAngularVelocity())
                                      : r.angularVelocity_;
    }
    void SetAngularVelocity(Rigidbody& r, const glm::vec3& v) {
        r.angularVelocity_ = v;
        if (r.body_ && r.body_->IsDynamic()) {
            r.body_->rb->setAngularVelocity(ToBt(v));
            r.body_->rb->activate(true);
        }
    }
    bool IsSleeping(const Rigidbody& r) const {
        return r.body_ && r.body_->rb && r.body_->rb->getActivationState() == ISLAND_SLEEPING;
    }
    void SetSleeping(Rigidbody& r, bool sleeping) {
        if (!r.body_ || !r.body_->IsDynamic()) return;
        btRigidBody* rb = r.body_->rb;
        if (sleeping) {
            rb->setLinearVelocity({0, 0, 0});
            rb->setAngularVelocity({0, 0, 0});
            rb->setActivationState(ISLAND_SLEEPING);
        } else {
            rb->activate(true);
        }
    }

    PhysicsSystem::Stats GetStats() const {
        PhysicsSystem::Stats s;
        s.bodies = world_.getNumCollisionObjects();
        for (auto& b : bodies_)
            if (b->IsDynamic() && b->rb->isActive()) ++s.awakeBodies;
        s.contactPairs = static_cast<int>(touching_.size());
        s.manifolds = const_cast<btCollisionDispatcher&>(dispatcher_).getNumManifolds();
        return s;
    }

  private:
    // ------------------------------------------------------------ entries

    Entry& EntryFor(GameObject& object) {
        if (Entry* e = FindEntry(&object)) return *e;
        auto owned = std::make_unique<Entry>();
        owned->object = &object;
        Entry* raw = owned.get();
        entries_.push_back(std::move(owned));
        entryOf_[&object] = raw;
        return *raw;
    }

    Entry* FindEntry(GameObject* object) {
        auto it = entryOf_.find(object);
        return it == entryOf_.end() ? nullptr : it->second;
    }

    void MarkDirty(Entry& e) {
        TearDown(e, true);
        if (!e.dirty) {
            e.dirty = true;
            dirty_.push_back(e.object);
        }
    }

    void MarkDescendantsDirty(GameObject& object) {
        for (auto& child : object.Children()) {
            if (Entry* e = FindEntry(child.get())) MarkDirty(*e);
            MarkDescendantsDirty(*child);
        }
    }

    void DropIfEmpty(Entry& e) {
        if (e.rigidbody || !e.colliders.empty()) return;
        GameObject* object = e.object;
        entryOf_.erase(object);
        entries_.erase(
            std::find_if(entries_.begin(), entries_.end(), [&](auto& p) { return p.get() == &e; }));
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), object), dirty_.end());
    }

    // Builds what was registered since the last step and drops the bodies of
    // objects that are being destroyed (they go at the end of the frame, but
    // a second step in the same frame must not see them).
    void Flush(bool dropDestroying) {
        if (dropDestroying)
            for (auto& e : entries_)
                if (!e->bodies.empty() && e->object->IsDestroying()) TearDown(*e, true);
        if (dirty_.empty()) return;
        auto pending = std::move(dirty_);
        dirty_.clear();
        for (GameObject* object : pending) {
            Entry* e = FindEntry(object);
            if (!e || !e->dirty) continue;
            e->dirty = false;
            if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
            Build(*e);
        }
    }

    Rigidbody* AncestorBody(GameObject& object) {
        for (GameObject* p = object.GetParent(); p; p = p->GetParent()) {
            Entry* e = FindEntry(p);
            if (e && e->rigidbody) return e->rigidbody;
        }
        return nullptr;
    }

    void Build(Entry& e) {
        GameObject& object = *e.object;
        glm::mat4 placed = object.transform.GetLocalToWorldMatrix();
        glm::vec3 scale = object.transform.GetLossyScale();
        if (e.rigidbody) {
            std::vector<Collider*> solids;
            std::vector<Collider*> followers;
            bool concave = false;
            for (Collider* c : e.colliders) {
                if (c->isTrigger || IsConcaveMesh(*c)) {
                    if (!c->isTrigger) concave = true;
                    followers.push_back(c);
                } else {
                    solids.push_back(c);
                }
            }
            if (concave && !e.rigidbody->isKinematic)
                Log::Warning(
                    "A non-convex MeshCollider on '" + object.name +
                    "' cannot be simulated; the body follows the object's transform instead");
            MakeRigid(e, solids, placed, scale, concave);
            for (Collider* c : followers)
                MakeSingle(e, *c, BodyKind::Follower, e.rigidbody, placed, scale);
        } else {
            Rigidbody* parentBody = AncestorBody(object);
            for (Collider* c : e.colliders) {
                if (parentBody && !c->isTrigger && !c->warnedChild_) {
                    c->warnedChild_ = true;
                    Log::Warning("The collider on '" + object.name +
                                 "' sits below a rigid body; it moves with the object but does not "
                                 "take part in that body's collisions");
                }
                BodyKind kind = c->isTrigger || parentBody ? BodyKind::Follower : BodyKind::Static;
                MakeSingle(e, *c, kind, parentBody, placed, scale);
            }
        }
    }

    // Tears down the bodies of an object; a rigid body's motion is kept on
    // its component for the rebuild.
    void TearDown(Entry& e, bool keepMotion) {
        for (Body* body : e.bodies) {
            if (body->kind == BodyKind::Rigid && body->rigidbody) {
                if (keepMotion && body->rb) {
                    body->rigidbody->velocity_ = ToGlm(body->rb->getLinearVelocity());
                    body->rigidbody->angularVelocity_ = ToGlm(body->rb->getAngularVelocity());
                }
                body->rigidbody->body_ = nullptr;
            }
            for (Slot& s : body->slots) {
                if (s.collider->body_ == body) s.collider->body_ = nullptr;
                if (s.mesh) ReleaseMesh(s.mesh);
                s.mesh = nullptr;
            }
            RemoveFromWorld(*body);
            auto it = std::find_if(bodies_.begin(), bodies_.end(),
                                   [&](auto& p) { return p.get() == body; });
            if (it != bodies_.end()) bodies_.erase(it);
            placedDirty_ = true;
        }
        e.bodies.clear();
    }

    // ------------------------------------------------------------ shapes

    MeshData* AcquireMesh(const std::shared_ptr<const CollisionMesh>& mesh,
                          const std::string& owner) {
        auto it = meshes_.find(mesh.get());
        if (it != meshes_.end()) {
            ++it->second->users;
            return it->second.get();
        }
        const CollisionMesh& m = *mesh;
        bool valid = m.indices.size() >= 3 && m.indices.size() % 3 == 0 &&
                     (m.uvs.empty() || m.uvs.size() == m.positions.size());
        for (uint32_t i : m.indices) valid = valid && i < m.positions.size();
        if (!valid) {
            Log::Error("The collision mesh of '" + owner +
                       "' is unusable: it needs whole triangles, indices within its vertices and "
                       "one texture coordinate per vertex or none");
            return nullptr;
        }
        auto data = std::make_unique<MeshData>();
        data->mesh = mesh;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(m.positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.positions.data());
        part.m_vertexStride = sizeof(glm::vec3);
        data->triangles = std::make_unique<btTriangleIndexVertexArray>();
        data->triangles->addIndexedMesh(part, PHY_INTEGER);
        data->tree = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true);
        data->users = 1;
        MeshData* raw = data.get();
        meshes_[mesh.get()] = std::move(data);
        return raw;
    }

    void ReleaseMesh(MeshData* data) {
        if (--data->users > 0) return;
        meshes_.erase(data->mesh.get());
    }

    // Builds a slot's shape from its collider's current fields.
    Slot MakeSlot(Collider& c, const glm::vec3& scale) {
        Slot s;
        s.collider = &c;
        s.desc = Describe(c, scale);
        glm::vec3 as = glm::abs(scale);
        s.offset = s.desc.center * scale;
        switch (s.desc.type) {
            case ColliderType::Box: {
                glm::vec3 half = glm::max(glm::abs(s.desc.size * as) * 0.5f, glm::vec3(MIN_EXTENT));
                s.shape = std::make_unique<btBoxShape>(ToBt(half));
                break;
            }
            case ColliderType::Sphere:
                s.shape = std::make_unique<btSphereShape>(
                    std::max(std::abs(s.desc.radius) * MaxAbs(as), MIN_EXTENT));
                break;
            case ColliderType::Capsule: {
                int axis = std::clamp(s.desc.direction, 0, 2);
                float along = as[axis];
                float across = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
                float r = std::max(std::abs(s.desc.radius) * across, MIN_EXTENT);
                float len = std::max(std::abs(s.desc.height) * along - 2 * r, 0.0f);
                if (axis == 0)
                    s.shape = std::make_unique<btCapsuleShapeX>(r, len);
                else if (axis == 1)
                    s.shape = std::make_unique<btCapsuleShape>(r, len);
                else
                    s.shape = std::make_unique<btCapsuleShapeZ>(r, len);
                break;
            }
            case ColliderType::Mesh: {
                auto& mc = static_cast<MeshCollider&>(c);
                if (!mc.sharedMesh || mc.sharedMesh->positions.empty()) break;
                if (mc.convex) {
                    auto& pts = mc.sharedMesh->positions;
                    auto hull =
                        std::make_unique<btConvexHullShape>(&pts[0].x, static_cast<int>(pts.size()),
                                                            static_cast<int>(sizeof(glm::vec3)));
                    hull->setLocalScaling(ToBt(glm::max(as, glm::vec3(MIN_EXTENT))));
                    hull->recalcLocalAabb();
                    s.shape = std::move(hull);
                } else {
                    s.mesh = AcquireMesh(mc.sharedMesh, c.gameObject().name);
                    if (!s.mesh) break;
                    // The tree takes magnitudes only: a mirrored mesh is not mirrored.
                    s.meshScale = glm::max(as, glm::vec3(MIN_EXTENT));
                    s.shape = std::make_unique<btScaledBvhTriangleMeshShape>(s.mesh->tree.get(),
                                                                             ToBt(s.meshScale));
                }
                break;
            }
        }
        return s;
    }

    // ------------------------------------------------------------ bodies

    Body& NewBody(Entry& e, BodyKind kind, Rigidbody* rigidbody) {
        auto owned = std::make_unique<Body>();
        owned->kind = kind;
        owned->object = e.object;
        owned->rigidbody = rigidbody;
        owned->layer = e.object->GetLayer();
        Body* raw = owned.get();
        bodies_.push_back(std::move(owned));
        e.bodies.push_back(raw);
        placedDirty_ = true;
        return *raw;
    }

    static btTransform PoseOf(GameObject& object) {
        glm::vec3 p = object.transform.GetPosition();
        glm::quat q = object.transform.GetRotation();
        return btTransform(ToBt(glm::normalize(q)), ToBt(p));
    }

    btTransform SinglePose(const Body& body, GameObject& object) const {
        btTransform pose = PoseOf(object);
        if (!body.slots.empty() && body.slots[0].offset != glm::vec3(0.0f))
            pose.setOrigin(pose(ToBt(body.slots[0].offset)));
        return pose;
    }

    // One collider, one collision object (statics and followers).
    void MakeSingle(Entry& e, Collider& c, BodyKind kind, Rigidbody* attached,
                    const glm::mat4& placed, const glm::vec3& scale) {
        Body& body = NewBody(e, kind, attached);
        body.slots.push_back(MakeSlot(c, scale));
        body.trigger = c.isTrigger;
        body.Placed(placed);
        body.co = std::make_unique<btCollisionObject>();
        btCollisionShape* shape = body.slots[0].shape.get();
        if (!shape) {
            body.root = std::make_unique<btEmptyShape>();
            shape = body.root.get();
            body.empty = true;
        }
        body.co->setCollisionShape(shape);
        body.co->setUserPointer(&body);
        body.co->setFriction(c.friction);
        int flags = kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                             : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.co->setCollisionFlags(flags);
        body.co->setWorldTransform(SinglePose(body, *e.object));
        c.body_ = &body;
        c.slot_ = 0;
        AddToWorld(body);
    }

    void MakeRigid(Entry& e, const std::vector<Collider*>& solids, const glm::mat4& placed,
                   const glm::vec3& scale, bool forcedKinematic) {
        Rigidbody& r = *e.rigidbody;
        Body& body = NewBody(e, BodyKind::Rigid, &r);
        body.forcedKinematic = forcedKinematic;
        body.Placed(placed);
        for (Collider* c : solids) body.slots.push_back(MakeSlot(*c, scale));
        std::vector<int> usable;
        for (size_t i = 0; i < body.slots.size(); ++i)
            if (body.slots[i].shape) usable.push_back(static_cast<int>(i));
        btCollisionShape* shape = nullptr;
        if (usable.empty()) {
            body.root = std::make_unique<btEmptyShape>();
            shape = body.root.get();
            body.empty = true;
        } else if (usable.size() == 1 && body.slots[usable[0]].offset == glm::vec3(0.0f)) {
            shape = body.slots[usable[0]].shape.get();
            body.childSlot = {usable[0]};
        } else {
            auto compound =
                std::make_unique<btCompoundShape>(true, static_cast<int>(usable.size()));
            for (int i : usable) {
                btTransform local(btQuaternion::getIdentity(), ToBt(body.slots[i].offset));
                compound->addChildShape(local, body.slots[i].shape.get());
                body.childSlot.push_back(i);
            }
            body.root = std::move(compound);
            shape = body.root.get();
        }
        for (size_t i = 0; i < body.slots.size(); ++i) {
            body.slots[i].collider->body_ = &body;
            body.slots[i].collider->slot_ = static_cast<int>(i);
        }
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
        info.m_friction = solids.empty() ? DEFAULT_FRICTION : solids.front()->friction;
        info.m_startWorldTransform = PoseOf(*e.object);
        auto rb = std::make_unique<btRigidBody>(info);
        body.rb = rb.get();
        body.co = std::move(rb);
        body.co->setUserPointer(&body);
        body.lastPose = body.rb->getWorldTransform();
        r.body_ = &body;
        ApplyRigid(body, true);
        body.rb->setLinearVelocity(ToBt(r.velocity_));
        body.rb->setAngularVelocity(ToBt(r.angularVelocity_));
        AddToWorld(body);
    }

    int MaskFor(const Body& body) const {
        if (body.empty) return 0;
        return static_cast<int>(physics_settings::LayerMaskRow(body.layer));
    }

    void AddToWorld(Body& body) {
        if (body.inWorld) return;
        body.group = body.empty ? 0 : LayerMask::MaskOf(body.layer);
        body.mask = MaskFor(body);
        if (body.rb) {
            world_.addRigidBody(body.rb, body.group, body.mask);
            if (body.rb->isKinematicObject()) body.rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            world_.addCollisionObject(body.co.get(), body.group, body.mask);
            if (body.kind == BodyKind::Static && !body.moved)
                body.co->forceActivationState(ISLAND_SLEEPING);
            else
                body.co->forceActivationState(DISABLE_DEACTIVATION);
        }
        body.inWorld = true;
    }

    void RemoveFromWorld(Body& body) {
        if (!body.inWorld) return;
        if (body.rb)
            world_.removeRigidBody(body.rb);
        else
            world_.removeCollisionObject(body.co.get());
        body.inWorld = false;
    }

    // Reinserting is what makes the broadphase pair again under a new filter.
    void Reinsert(Body& body) {
        int state = body.co->getActivationState();
        RemoveFromWorld(body);
        AddToWorld(body);
        if (body.IsDynamic() && state != ISLAND_SLEEPING) body.rb->activate(true);
    }

    static float DampingFor(float drag, float step) {
        if (!(drag > 0) || !(step > 0)) return 0;
        return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
    }

    RigidDesc DescribeRigid(const Rigidbody& r) const {
        RigidDesc d;
        d.mass = std::max(r.mass, 1e-7f);
        d.useGravity = r.useGravity;
        d.isKinematic = r.isKinematic;
        d.drag = r.drag;
        d.angularDrag = r.angularDrag;
        d.freezeRotation = r.freezeRotation;
        d.continuousCollision = r.continuousCollision;
        d.sleepThreshold = r.sleepThreshold;
        d.step = step_;
        return d;
    }

    // Pushes the Rigidbody's fields into the simulated body.
    void ApplyRigid(Body& body, bool initial) {
        Rigidbody& r = *body.rigidbody;
        RigidDesc d = DescribeRigid(r);
        d.isKinematic = d.isKinematic || body.forcedKinematic;
        if (!initial && d == body.rigid) return;
        btRigidBody* rb = body.rb;
        bool kinematicChanged = initial || d.isKinematic != body.rigid.isKinematic;
        bool wasInWorld = body.inWorld;
        if (kinematicChanged && wasInWorld) RemoveFromWorld(body);
        if (d.isKinematic) {
            rb->setCollisionFlags(
                (rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
            rb->setMassProps(0, btVector3(0, 0, 0));
            rb->setLinearVelocity({0, 0, 0});
            rb->setAngularVelocity({0, 0, 0});
        } else {
            rb->setCollisionFlags(
                rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            btVector3 inertia(0, 0, 0);
            if (!body.empty) rb->getCollisionShape()->calculateLocalInertia(d.mass, inertia);
            if (body.empty || inertia.isZero())
                inertia = btVector3(1, 1, 1) * (d.mass * 0.4f * 0.01f);
            rb->setMassProps(d.mass, inertia);
            rb->updateInertiaTensor();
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

    // ------------------------------------------------------------ syncing

    void ApplySettings() {
        btContactSolverInfo& solver = world_.getSolverInfo();
        solver.m_numIterations = std::max(1, Physics::solverIterations);
        solver.m_splitImpulse = 1;
        solver.m_splitImpulsePenetrationThreshold = Physics::splitImpulse ? 0.0f : -0.04f;
        solver.m_globalCfm = std::max(0.0f, Physics::contactSoftness);
        int mode = solver.m_solverMode &
                   ~(SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_RANDMIZE_ORDER);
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
    bool ShapeEdited(Body& body) {
        body.seen =
            body.UnmovedRoot() ? body.placed : body.object->transform.GetLocalToWorldMatrix();
        glm::vec3 scale = body.seen == body.placed || body.slots.empty()
                              ? (body.slots.empty() ? glm::vec3(1.0f) : body.slots[0].desc.scale)
                              : body.object->transform.GetLossyScale();
        for (Slot& s : body.slots)
            if (!(Describe(*s.collider, scale) == s.desc)) return true;
        return false;
    }

    // Game-code changes of one body's object into the simulation.
    void SyncIn(Body& body, bool forStep) {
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
                    body.rb->activate(true);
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
                if (body.IsDynamic()) ApplyPending(*body.rb, r);
                for (int m = 0; m < 4; ++m)
                    r.pendingLinear_[m] = r.pendingAngular_[m] = glm::vec3(0.0f);
                r.hasPending_ = false;
            }
            body.preVelocity = ToGlm(body.rb->getLinearVelocity());
        }
    }

    // The forces gathered since the last step. Mass-free modes scale by the
    // body's current mass (or inertia) so that they act the same on any body.
    static void ApplyPending(btRigidBody& rb, const Rigidbody& r) {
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
    void WriteBack() {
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

    // ------------------------------------------------------------ contacts

    // Pairs touching after this step, compared with those touching after the
    // last one (both sorted): the new ones become events, in the order the
    // simulation found them.
    void CollectContacts() {
        seen_.clear();
        events_.clear();
        int count = dispatcher_.getNumManifolds();
        uint32_t order = 0;
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b || a->empty || b->empty) continue;
            bool trigger = a->trigger || b->trigger;
            float enter = trigger ? TRIGGER_OFFSET : CONTACT_OFFSET;
            float keep = trigger ? TRIGGER_KEEP : CONTACT_KEEP;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                float d = p.getDistance();
                if (!(d < keep)) continue;
                Slot* sa = a->SlotFor(p.m_index0);
                Slot* sb = b->SlotFor(p.m_index1);
                if (!sa || !sb) continue;
                seen_.push_back({MakeKey(sa->collider, sb->collider), order++, sa->collider,
                                 sb->collider, a, b, &p, trigger, d < enter});
            }
        }
        std::sort(seen_.begin(), seen_.end(), [](const Touch& x, const Touch& y) {
            return x.key < y.key || (x.key == y.key && x.order < y.order);
        });
        next_.clear();
        fresh_.clear();
        size_t known = 0;
        for (size_t g = 0; g < seen_.size();) {
            size_t end = g + 1;
            bool entering = seen_[g].entering;
            while (end < seen_.size() && seen_[end].key == seen_[g].key)
                entering |= seen_[end++].entering;
            const PairKey& key = seen_[g].key;
            while (known < touching_.size() && touching_[known] < key) ++known;
            bool wasTouching = known < touching_.size() && touching_[known] == key;
            if (wasTouching || entering) next_.push_back(key);
            if (!wasTouching && entering) fresh_.push_back({g, end});
            g = end;
        }
        std::sort(fresh_.begin(), fresh_.end(), [&](const auto& x, const auto& y) {
            return seen_[x.first].order < seen_[y.first].order;
        });
        for (auto [begin, end] : fresh_) {
            const Touch& first = seen_[begin];
            ContactEvent ev;
            ev.a = first.a;
            ev.b = first.b;
            ev.trigger = first.trigger;
            ev.relativeVelocity = first.bodyA->preVelocity - first.bodyB->preVelocity;
            if (!ev.trigger)
                for (size_t k = begin; k < end; ++k) {
                    const Touch& t = seen_[k];
                    bool flipped = t.a != first.a;
                    glm::vec3 n = ToGlm(t.point->m_normalWorldOnB);
                    if (flipped) n = -n;
                    ContactPoint cp;
                    cp.point = (ToGlm(t.point->getPositionWorldOnA()) +
                                ToGlm(t.point->getPositionWorldOnB())) *
                               0.5f;
                    cp.normal = n;
                    cp.separation = t.point->getDistance();
                    ev.contacts.push_back(cp);
                    ev.impulse += n * t.point->getAppliedImpulse();
                }
            events_.push_back(std::move(ev));
        }
        touching_.swap(next_);
    }

    static bool Receptive(Collider* c) {
        if (!c || !c->IsInPhysicsWorld() || !c->IsActiveAndEnabled() || c->IsDestroying())
            return false;
        GameObject& o = c->gameObject();
        return !o.IsDestroying() && o.ActiveInHierarchy();
    }

    // Both sides of every new pair, in detection order. A side whose object
    // was destroyed or deactivated by an earlier callback hears nothing more.
    void Dispatch() {
        if (events_.empty()) return;
        auto events = std::move(events_);
        events_.clear();
        for (ContactEvent& ev : events) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? ev.a.Get() : ev.b.Get();
                Collider* other = side == 0 ? ev.b.Get() : ev.a.Get();
                if (!Receptive(self) || !Receptive(other)) break;
                Collision collision;
                if (!ev.trigger) {
                    collision.gameObject = &other->gameObject();
                    collision.collider = other;
                    collision.rigidbody = other->body_ ? other->body_->rigidbody : nullptr;
                    collision.transform = &other->gameObject().transform;
                    float sign = side == 0 ? 1.0f : -1.0f;
                    collision.relativeVelocity = ev.relativeVelocity * sign;
                    collision.impulse = ev.impulse * sign;
                    collision.contacts = ev.contacts;
                    for (ContactPoint& cp : collision.contacts) {
                        cp.normal *= sign;
                        cp.thisCollider = self;
                        cp.otherCollider = other;
                    }
                }
                Rigidbody* attached = self->body_ ? self->body_->rigidbody : nullptr;
                GameObject* receivers[2] = {&self->gameObject(), nullptr};
                if (attached && &attached->gameObject() != receivers[0])
                    receivers[1] = &attached->gameObject();
                for (GameObject* receiver : receivers) {
                    if (!receiver) continue;
                    Deliver(*receiver, ev.trigger, *other, collision);
                }
            }
        }
    }

    void Deliver(GameObject& receiver, bool trigger, Collider& other, const Collision& collision) {
        deliverBuffer_.clear();
        for (auto& c : receiver.Components()) deliverBuffer_.emplace_back(c.get());
        std::vector<Ref<Component>> list = std::move(deliverBuffer_);
        deliverBuffer_.clear();
        for (auto& ref : list) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
            if (!Receptive(&other)) return;
            if (trigger)
                c->OnTriggerEnter(other);
            else
                c->OnCollisionEnter(collision);
        }
    }

    btDefaultCollisionConfiguration config_;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<Body>> bodies_;  // creation order
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<GameObject*, Entry*> entryOf_;
    std::vector<GameObject*> dirty_;
    std::unordered_map<const CollisionMesh*, std::unique_ptr<MeshData>> meshes_;

    std::vector<PairKey> touching_;  // sorted
    std::vector<PairKey> next_;
    std::vector<Touch> seen_;
    std::vector<std::pair<size_t, size_t>> fresh_;
    std::vector<ContactEvent> events_;
    std::vector<Ref<Component>> deliverBuffer_;

    std::vector<Entry*> rebuild_;
    std::vector<Body*> placedByCode_;  // every body except simulated ones
    bool placedDirty_ = true;

    float step_ = 0.02f;
    int settingsVersion_ = 0;
};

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
