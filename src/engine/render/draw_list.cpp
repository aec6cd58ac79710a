/*
 * Culls and measures depth for a camera view, and gathers the draw items of a pass. Mesh items
 * carry their own matrix, while dynamic items refer to a range of the shared index array. Items
 * hold raw pointers, so materials and meshes must outlive the list's use.
 */
#include "engine/render/draw_list.h"

#include <glm/geometric.hpp>

#include "engine/render/material.h"

namespace engine {

void CameraView::SetFrustumFrom(const glm::mat4& m) {
    viewProj = m;
    // glm stores columns, so a row is gathered across all four.
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps -w <= x <= w, so row 3 plus or minus another row gives each pair of planes:
    // left, right, bottom, top, near, far.
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
}

bool CameraView::IsVisible(const Bounds& b) const {
    for (const auto& p : planes) {
        glm::vec3 n(p);
        // The box's reach along the normal. With normal (1,0,0), w 0, centre x -1 and extent 2 the
        // sum is 1, so the box stays.
        float r =
            b.extents.x * std::abs(n.x) + b.extents.y * std::abs(n.y) + b.extents.z * std::abs(n.z);
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

float CameraView::DepthOf(const glm::vec3& p) const {
    return glm::dot(p - position, forward);
}

void DrawList::AddMesh(Material* material, Mesh* mesh, int subMesh, const glm::mat4& model,
                       float depth, int sortingOrder) {
    DrawItem item;
    item.material = material;
    item.mesh = mesh;
    item.subMesh = subMesh;
    item.model = model;
    // A negative determinant means the matrix flips triangle winding, as scale (-1,1,1) does.
    item.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    item.depth = depth;
    item.queue = material->RenderQueue();
    item.sortingOrder = sortingOrder;
    item.sequence = static_cast<uint32_t>(items.size());
    items.push_back(item);
}

void DrawList::AddQuad(const DynamicVertex& a, const DynamicVertex& b, const DynamicVertex& c,
                       const DynamicVertex& d) {
    uint32_t base = BaseVertex();
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    // Corners go round the edge; base 4 gives triangles 4,5,6 and 4,6,7.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawList::AddDynamic(Material* material, uint32_t firstIndex, float depth, int sortingOrder) {
    // Takes everything appended since firstIndex, which is the size of indices before the item's
    // first triangle, not a vertex number.
    uint32_t count = static_cast<uint32_t>(indices.size()) - firstIndex;
    if (count == 0) return;
    DrawItem item;
    item.material = material;
    item.firstIndex = firstIndex;
    item.indexCount = count;
    item.depth = depth;
    item.queue = material->RenderQueue();
    item.sortingOrder = sortingOrder;
    item.sequence = static_cast<uint32_t>(items.size());
    items.push_back(item);
}

}  // namespace engine
