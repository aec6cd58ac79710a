#pragma once
// Finding the painted spot on a mesh: a point of the mesh's own space turned
// into a texture coordinate and the sub-mesh (material) it lies on.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/render/mesh.h"

namespace engine {

struct SurfacePoint {
    glm::vec3 point{0.0f};  // on the surface, in the mesh's own space
    glm::vec2 uv{0.0f};
    int subMesh = -1;
};

// The point projected onto the mesh along the normal of the nearest triangle
// whose face it lies over (or under); nothing when it lies over no triangle.
std::optional<SurfacePoint> ProjectOntoMesh(const Mesh& mesh, const glm::vec3& point);
// The surface point nearest to the point (always found on a mesh with triangles).
std::optional<SurfacePoint> NearestOnMesh(const Mesh& mesh, const glm::vec3& point);
// The sub-mesh that holds triangle `triangleIndex` (counted over all
// sub-meshes), or -1 when the mesh has fewer triangles.
int SubMeshOfTriangle(const Mesh& mesh, int triangleIndex);

}  // namespace engine
