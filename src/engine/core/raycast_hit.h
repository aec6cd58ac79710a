#pragma once
// Where a query met a surface. Physics fills it; the paint canvas reads it
// without depending on the physics module.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world hit point on the surface
    glm::vec3 normal{0.0f};  // world surface normal, facing the query
    float distance = 0;  // along the query direction (a sweep: how far the sphere's centre went)
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    // Interpolated at the hit on a mesh with texture coordinates, else (0, 0).
    glm::vec2 textureCoord{0.0f};
    int triangleIndex = -1;  // triangle of a mesh collider, else -1
};

}  // namespace engine
