// Ray and closest-point queries against a mesh's triangles.
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/mesh.h"

namespace engine {

namespace {
// Ray against one triangle, both faces (Möller–Trumbore).
bool RayTriangle(const Ray& ray, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 float& t, float& u, float& v) {
    glm::vec3 e1 = b - a, e2 = c - a;
    glm::vec3 p = glm::cross(ray.direction, e2);
    float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    glm::vec3 s = ray.origin - a;
    u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    glm::vec3 q = glm::cross(s, e1);
    v = glm::dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = glm::dot(e2, q) * inv;
    return t >= 0.0f;
}

// Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5),
// returned as barycentric weights.
glm::vec3 ClosestBarycentric(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                             const glm::vec3& c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    float denom = 1.0f / (va + vb + vc);
    float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}
}  // namespace

std::optional<MeshHit> Mesh::Raycast(const Ray& ray, float maxDistance) const {
    std::optional<MeshHit> best;
    int triBase = 0;
    for (int s = 0; s < SubMeshCount(); ++s) {
        const auto& tris = subMeshes_[static_cast<size_t>(s)];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            float t, u, v;
            if (!RayTriangle(ray, vertices[tris[i]], vertices[tris[i + 1]], vertices[tris[i + 2]],
                             t, u, v))
                continue;
            if (t > maxDistance || (best && t >= best->distance)) continue;
            MeshHit h;
            h.distance = t;
            h.point = ray.GetPoint(t);
            h.barycentric = {1 - u - v, u, v};
            h.triangleIndex = triBase + static_cast<int>(i / 3);
            h.subMesh = s;
            best = h;
        }
        triBase += static_cast<int>(tris.size() / 3);
    }
    if (!best) return best;
    // Interpolate the surface data of the winning triangle.
    int local = best->triangleIndex;
    for (int s = 0; s < best->subMesh; ++s) local -= static_cast<int>(subMeshes_[s].size() / 3);
    const auto& tris = subMeshes_[static_cast<size_t>(best->subMesh)];
    uint32_t i0 = tris[local * 3], i1 = tris[local * 3 + 1], i2 = tris[local * 3 + 2];
    const glm::vec3& w = best->barycentric;
    if (uv.size() == vertices.size()) best->uv = uv[i0] * w.x + uv[i1] * w.y + uv[i2] * w.z;
    if (normals.size() == vertices.size())
        best->normal = glm::normalize(normals[i0] * w.x + normals[i1] * w.y + normals[i2] * w.z);
    else
        best->normal =
            glm::normalize(glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]));
    return best;
}

std::optional<MeshHit> Mesh::ClosestPoint(const glm::vec3& p) const {
    std::optional<MeshHit> best;
    int triBase = 0;
    for (int s = 0; s < SubMeshCount(); ++s) {
        const auto& tris = subMeshes_[static_cast<size_t>(s)];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
            glm::vec3 w = ClosestBarycentric(p, vertices[i0], vertices[i1], vertices[i2]);
            glm::vec3 q = vertices[i0] * w.x + vertices[i1] * w.y + vertices[i2] * w.z;
            float d = glm::length(q - p);
            if (best && d >= best->distance) continue;
            MeshHit h;
            h.distance = d;
            h.point = q;
            h.barycentric = w;
            h.triangleIndex = triBase + static_cast<int>(i / 3);
            h.subMesh = s;
            if (uv.size() == vertices.size()) h.uv = uv[i0] * w.x + uv[i1] * w.y + uv[i2] * w.z;
            if (normals.size() == vertices.size())
                h.normal =
                    glm::normalize(normals[i0] * w.x + normals[i1] * w.y + normals[i2] * w.z);
            best = h;
        }
        triBase += static_cast<int>(tris.size() / 3);
    }
    return best;
}

}  // namespace engine
