/*
 * Turns a point in mesh space into a texture coordinate and sub-mesh, either by a perpendicular
 * projection tried against the triangles in turn or through the mesh's own closest-point query.
 * Both give an empty optional when no spot is found, and a separate lookup maps a flat triangle
 * index to its sub-mesh.
 */
#include "engine/paint/mesh_surface.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec2 UvAt(const Mesh& mesh, uint32_t i0, uint32_t i1, uint32_t i2, const glm::vec3& w) {
    if (mesh.uv.size() != mesh.vertices.size()) return glm::vec2(0.0f);
    return mesh.uv[i0] * w.x + mesh.uv[i1] * w.y + mesh.uv[i2] * w.z;
}

}  // namespace

std::optional<SurfacePoint> ProjectOntoMesh(const Mesh& mesh, const glm::vec3& p) {
    std::optional<SurfacePoint> best;
    float bestDistance = 0.0f;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3& a = mesh.vertices[tris[i]];
            const glm::vec3& b = mesh.vertices[tris[i + 1]];
            const glm::vec3& c = mesh.vertices[tris[i + 2]];
            // Not normalised: dividing by its squared length gives offsets in units of n. With
            // legs of 2, |n| is 4; a point 3 above gives along = 12 / 16 = 0.75 and distance 0.75
            // * 4 = 3.
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float area2 = glm::dot(n, n);
            // A triangle with almost no area has no usable normal and would divide by nearly zero.
            if (area2 <= 1e-20f) continue;
            // Signed distance to the plane and the foot of the perpendicular.
            const float along = glm::dot(p - a, n) / area2;
            const float distance = std::abs(along) * std::sqrt(area2);
            if (best && distance >= bestDistance) continue;
            const glm::vec3 q = p - n * along;
            // Barycentric coordinates of the foot; inside when none is negative.
            const float wb = glm::dot(glm::cross(q - a, c - a), n) / area2;
            const float wc = glm::dot(glm::cross(b - a, q - a), n) / area2;
            const float wa = 1.0f - wb - wc;
            // Slightly below zero, so rounding can't make both neighbours reject a point over
            // their shared edge.
            constexpr float EDGE = -1e-5f;
            if (wa < EDGE || wb < EDGE || wc < EDGE) continue;
            best = SurfacePoint{q, UvAt(mesh, tris[i], tris[i + 1], tris[i + 2], {wa, wb, wc}), s};
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<SurfacePoint> NearestOnMesh(const Mesh& mesh, const glm::vec3& p) {
    auto hit = mesh.ClosestPoint(p);
    if (!hit) return std::nullopt;
    return SurfacePoint{hit->point, hit->uv, hit->subMesh};
}

int SubMeshOfTriangle(const Mesh& mesh, int triangleIndex) {
    if (triangleIndex < 0) return -1;
    // With 10 and 5 triangles, index 12 fails 12 < 10, then passes 12 < 15 and gives sub-mesh 1.
    int base = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const int count = static_cast<int>(mesh.GetTriangles(s).size() / 3);
        if (triangleIndex < base + count) return s;
        base += count;
    }
    return -1;
}

}  // namespace engine
