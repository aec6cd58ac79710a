#pragma once
// A collider made of a triangle mesh. The mesh data is shared (copies of a
// garment template share one mesh and one search tree). A ray or sweep that
// hits it reports the triangle index and, when the mesh has texture
// coordinates, the texture coordinate interpolated at the hit point.
//
// A non-convex mesh never moves by simulation: on a non-kinematic Rigidbody it
// follows the object's transform like a kinematic body and a warning is
// logged. Set `convex` to collide as the convex hull of the vertices instead
// (rays then report triangle index -1 and texture coordinate (0, 0)).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct CollisionMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<glm::vec2> uvs;     // empty, or one per position
};

class MeshCollider : public Collider {
  public:
    std::shared_ptr<const CollisionMesh> sharedMesh;
    bool convex = false;

    void SetMesh(CollisionMesh mesh) {
        sharedMesh = std::make_shared<const CollisionMesh>(std::move(mesh));
    }
    ColliderType GetType() const override { return ColliderType::Mesh; }
};

}  // namespace engine
