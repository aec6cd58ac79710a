#pragma once
// What the renderer collects for one camera pass: draw items (a mesh with a
// model matrix, or a range of this pass's dynamic triangles) and the dynamic
// vertices of particles and lines. Engine internal.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/rect.h"

namespace engine {

class Material;
class Mesh;

struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    uint32_t color;  // RGBA bytes
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    glm::mat4 viewProj{1.0f};
    std::array<glm::vec4, 6> planes{};  // inward normals; inside when dot(p, xyz1) >= 0
    uint32_t cullingMask = ~0u;
    bool orthographic = false;

    void SetFrustumFrom(const glm::mat4& viewProjection);
    bool IsVisible(const Bounds& worldBounds) const;
    float DepthOf(const glm::vec3& p) const;  // along the view direction
};

struct DrawItem {
    Material* material = nullptr;
    Mesh* mesh = nullptr;  // null: dynamic triangles
    int subMesh = 0;
    glm::mat4 model{1.0f};
    bool mirrored = false;
    uint32_t firstIndex = 0, indexCount = 0;  // dynamic triangles
    uint32_t particles = 0;                   // billboards among them
    float depth = 0;
    int queue = 0;
    int sortingOrder = 0;
    uint32_t sequence = 0;
};

class DrawList {
  public:
    std::vector<DrawItem> items;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        items.clear();
        vertices.clear();
        indices.clear();
    }
    void AddMesh(Material* material, Mesh* mesh, int subMesh, const glm::mat4& model, float depth,
                 int sortingOrder);
    // Starts a dynamic item; append vertices/indices (absolute indices) and end it.
    uint32_t BaseVertex() const { return static_cast<uint32_t>(vertices.size()); }
    void AddQuad(const DynamicVertex& a, const DynamicVertex& b, const DynamicVertex& c,
                 const DynamicVertex& d);
    void AddDynamic(Material* material, uint32_t firstIndex, float depth, int sortingOrder);
};

}  // namespace engine
