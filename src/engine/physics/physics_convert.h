#pragma once
// Bullet/glm conversions and the description a collider's shape is built from.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"

namespace engine {
namespace physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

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

inline ShapeDesc Describe(const Collider& c, const glm::vec3& scale) {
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

inline bool IsConcaveMesh(const Collider& c) {
    return c.GetType() == ColliderType::Mesh && !static_cast<const MeshCollider&>(c).convex;
}

}  // namespace physics_detail
}  // namespace engine
