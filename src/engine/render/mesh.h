#pragma once
// Triangle meshes: vertex streams (positions, normals, tangents, uvs, colours)
// and one index list per sub-mesh (one material each). Triangles are wound
// clockwise as seen from their front. The GPU copy is made lazily and redone
// after any change.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/ray.h"
#include "engine/render/rect.h"

namespace engine {

struct MeshHit {
    float distance = 0;
    glm::vec3 point{0.0f};   // in the mesh's own space
    glm::vec3 normal{0.0f};  // interpolated, unit length
    glm::vec2 uv{0.0f};
    glm::vec3 barycentric{0.0f};
    int triangleIndex = -1;  // over all sub-meshes
    int subMesh = -1;
};

class Mesh {
  public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;  // xyz direction, w = bitangent sign
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    size_t TriangleCount() const;

    void RecalculateNormals();
    void RecalculateTangents();  // needs uvs and normals
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    // Call after editing the vertex arrays in place: the GPU copy is redone and
    // the bounds recomputed.
    void MarkModified();
    void Clear();

    // Nearest hit of a ray in the mesh's own space, both faces.
    std::optional<MeshHit> Raycast(const Ray& localRay, float maxDistance = 1e30f) const;
    // The point of the surface nearest to `localPoint`.
    std::optional<MeshHit> ClosestPoint(const glm::vec3& localPoint) const;

    // Wavefront OBJ text (v, vt, vn, f; one sub-mesh per "usemtl"/"g"/"o"),
    // coordinates as written. With normals in the file each triangle is wound to
    // face its normals; without, faces are read counter-clockwise-front (as seen
    // by the viewer) and the normals are computed.
    static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string name = "");
    // A mesh from the asset store ("Meshes/Shirt"), kept in the shared
    // AssetCache across copies and scene loads.
    static std::shared_ptr<Mesh> Load(std::string_view assetPath);
    // Memory the CPU copy takes (vertex streams and indices).
    size_t MemoryBytes() const;

    // Engine use: the vertex array on the current device (0 headless) and the
    // index range of a sub-mesh in the shared index buffer.
    unsigned PrepareGpu();
    size_t SubMeshOffset(int subMesh) const;
    size_t SubMeshIndexCount(int subMesh) const;
    uint64_t GetInstanceId() const { return id_; }
    // Engine use: which instance buffer the vertex array's per-instance
    // attributes read from, as the renderer tags its buffers (0 until the
    // renderer points them, and again whenever the array is made anew). They
    // are pointed once and left alone: drivers re-derive a vertex array's
    // layout when its pointers change, and some then build a new vertex
    // program variant mid-play.
    uint64_t& InstanceBufferTag() { return instanceBufferTag_; }

  private:
    void ReleaseGpu();

    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    GpuHandle vao_, vbo_, ibo_;
    uint64_t instanceBufferTag_ = 0;
    bool gpuDirty_ = true;
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

}  // namespace engine
