// Collision shapes and objects built from colliders, and their place in the world.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

namespace {

constexpr float DEFAULT_FRICTION = 0.6f;
constexpr float MIN_EXTENT = 1e-4f;

}  // namespace

MeshData* Simulation::AcquireMesh(const std::shared_ptr<const CollisionMesh>& mesh,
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

void Simulation::ReleaseMesh(MeshData* data) {
    if (--data->users > 0) return;
    meshes_.erase(data->mesh.get());
}

// Builds a slot's shape from its collider's current fields.
Slot Simulation::MakeSlot(Collider& c, const glm::vec3& scale) {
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
                auto hull = std::make_unique<btConvexHullShape>(
                    &pts[0].x, static_cast<int>(pts.size()), static_cast<int>(sizeof(glm::vec3)));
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

Body& Simulation::NewBody(Entry& e, BodyKind kind, Rigidbody* rigidbody) {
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

// One collider, one collision object (statics and followers).
void Simulation::MakeSingle(Entry& e, Collider& c, BodyKind kind, Rigidbody* attached,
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

void Simulation::MakeRigid(Entry& e, const std::vector<Collider*>& solids, const glm::mat4& placed,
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
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(usable.size()));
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

void Simulation::AddToWorld(Body& body) {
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

void Simulation::RemoveFromWorld(Body& body) {
    if (!body.inWorld) return;
    if (body.rb)
        world_.removeRigidBody(body.rb);
    else
        world_.removeCollisionObject(body.co.get());
    body.inWorld = false;
}

// Reinserting is what makes the broadphase pair again under a new filter.
void Simulation::Reinsert(Body& body) {
    // The world files a massless body as static for good: wake a settled one first.
    if (body.settled) Wake(body);
    int state = body.co->getActivationState();
    RemoveFromWorld(body);
    AddToWorld(body);
    if (body.IsDynamic() && state != ISLAND_SLEEPING) body.rb->activate(true);
}

}  // namespace physics_detail
}  // namespace engine
