#pragma once
// Internals shared by the physics files: bodies built from colliders and the Simulation.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Project-wide settings read by every world.
namespace physics_settings {
uint32_t& LayerMaskRow(int layer);
glm::vec3& Gravity();
void Forget(PhysicsSystem* system);
}  // namespace physics_settings

namespace physics_detail {

inline uint64_t InstanceIdOf(const Collider* c) {
    return c->GetInstanceId();
}

struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
};
inline PairKey MakeKey(const Collider* x, const Collider* y) {
    uint64_t a = InstanceIdOf(x), b = InstanceIdOf(y);
    return a < b ? PairKey{a, b} : PairKey{b, a};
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

// A resting body's spin may reach this many times its sleep speed divided by
// its radius: the same kinetic energy for a small body spins it faster.
constexpr float ANGULAR_SLEEP_FACTOR = 1.6f;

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
    float settleSpeed = 0;
    float settleTime = 0;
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
    bool settled = false;          // Rigid: held still as a static body until woken (settleTime)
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
    float restTime = 0;  // Rigid: seconds spent below its settle speed
    float radius = 1;    // Rigid: of the bounding sphere, for the resting spin

    bool IsDynamic() const { return rb && (settled || !rb->isStaticOrKinematicObject()); }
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

inline Body* BodyOf(const btCollisionObject* co) {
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
    Simulation();
    ~Simulation();

    // ------------------------------------ registry (physics_registry.cpp)

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& r);
    void RemoveRigidbody(Rigidbody& r);

    // ------------------------------------ stepping (physics_step.cpp)

    void Step(float step);
    void Prepare(bool forStep);
    void PrepareRebuilds(bool forStep);
    void RefreshPlacedByCode();

    // ------------------------------------ queries (physics_queries.cpp)

    struct QueryHit;
    struct Filter;
    enum class Closed;
    static Closed RayClosedForm(const btCollisionObject& co, const btVector3& o, const btVector3& d,
                                btScalar maxT, btScalar inflate, btScalar& t, btVector3& normal);
    struct RayCallback;
    struct SweepCallback;
    float Reach(const glm::vec3& origin, float extra);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& out,
                 float maxDistance, int layerMask, bool triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& out, float maxDistance, int layerMask, bool triggers);
    void FillHit(const QueryHit& h, const glm::vec3& origin, const glm::vec3& dir, float distance,
                 RaycastHit& out);
    static void MeshSurface(const Body& body, const Slot& slot, int triangle,
                            const glm::vec3& worldPoint, const glm::vec3& dir, RaycastHit& out);
    void PrepareQuery();

    // ------------------------------------ rigid state (physics_system.cpp)

    glm::vec3 GetVelocity(const Rigidbody& r) const;
    void SetVelocity(Rigidbody& r, const glm::vec3& v);
    glm::vec3 GetAngularVelocity(const Rigidbody& r) const;
    void SetAngularVelocity(Rigidbody& r, const glm::vec3& v);
    bool IsSleeping(const Rigidbody& r) const;
    void SetSleeping(Rigidbody& r, bool sleeping);
    PhysicsSystem::Stats GetStats() const;

  private:
    // ------------------------------------ entries (physics_registry.cpp)

    Entry& EntryFor(GameObject& object);
    Entry* FindEntry(GameObject* object) {
        auto it = entryOf_.find(object);
        return it == entryOf_.end() ? nullptr : it->second;
    }
    void MarkDirty(Entry& e);
    void MarkDescendantsDirty(GameObject& object);
    void DropIfEmpty(Entry& e);
    void Flush(bool dropDestroying);
    Rigidbody* AncestorBody(GameObject& object);
    void Build(Entry& e);
    void TearDown(Entry& e, bool keepMotion);

    // ------------------------------------ shapes (physics_bodies.cpp)

    MeshData* AcquireMesh(const std::shared_ptr<const CollisionMesh>& mesh,
                          const std::string& owner);
    void ReleaseMesh(MeshData* data);
    Slot MakeSlot(Collider& c, const glm::vec3& scale);

    // ------------------------------------ bodies (physics_bodies.cpp)

    Body& NewBody(Entry& e, BodyKind kind, Rigidbody* rigidbody);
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
    void MakeSingle(Entry& e, Collider& c, BodyKind kind, Rigidbody* attached,
                    const glm::mat4& placed, const glm::vec3& scale);
    void MakeRigid(Entry& e, const std::vector<Collider*>& solids, const glm::mat4& placed,
                   const glm::vec3& scale, bool forcedKinematic);
    int MaskFor(const Body& body) const {
        if (body.empty) return 0;
        return static_cast<int>(physics_settings::LayerMaskRow(body.layer));
    }
    void AddToWorld(Body& body);
    void RemoveFromWorld(Body& body);
    void Reinsert(Body& body);

    // ------------------------------------ rigid settings (physics_step.cpp)

    static float DampingFor(float drag, float step);
    RigidDesc DescribeRigid(const Rigidbody& r) const;
    void ApplyRigid(Body& body, bool initial);

    // ------------------------------------ syncing (physics_step.cpp)

    void ApplySettings();
    bool ShapeEdited(Body& body);
    void SyncIn(Body& body, bool forStep);
    static void ApplyPending(btRigidBody& rb, const Rigidbody& r);
    void WriteBack();

    // ------------------------------------ settling (physics_settle.cpp)

    void SetMass(Body& body, float mass);
    void Wake(Body& body);
    void Settle(Body& body);
    void WakeTouched();
    void SettleResting();

    // ------------------------------------ contacts (physics_contacts.cpp)

    void CollectContacts();
    static bool Receptive(Collider* c);
    void Dispatch();
    void Deliver(GameObject& receiver, bool trigger, Collider& other, const Collision& collision);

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
}  // namespace engine
