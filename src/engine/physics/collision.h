#pragma once
// What OnCollisionEnter receives: the other side of a new contact, seen from
// the object whose component is called. Pointers are valid during the call
// (and until the end of the frame, since destruction is deferred).
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, halfway between the two surfaces
    glm::vec3 normal{0.0f};  // world direction from the other collider toward this one
    float separation = 0;    // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other object (its tag and layer are current)
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other rigid body, null for a static collider
    Transform* transform = nullptr;    // the other object's transform
    glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's, before the step
    glm::vec3 impulse{0.0f};           // total impulse the step applied to this side
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
