#pragma once
// Procedural meshes with normals, uvs and tangents, centred on the origin.
#include <memory>

#include "engine/render/mesh.h"

namespace engine {

class MeshPrimitives {
  public:
    // Grid in the XZ plane facing +Y; uv u along +X, v along +Z.
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int segmentsX = 10,
                                       int segmentsZ = 10);
    // Rectangle in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    // Along Y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 32);
    // Along Y; `height` is the full length including the round ends.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24,
                                         int ringsPerCap = 8);
};

}  // namespace engine
