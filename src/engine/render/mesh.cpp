#include "engine/render/mesh.h"

// A mesh's data, its bookkeeping and its upload to the GPU. Reading OBJ text
// is in mesh_obj.cpp, the ray and closest-point queries in mesh_queries.cpp.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/render/gl_device.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};

struct GpuVertex {
    float position[3];
    float normal[3];
    float tangent[4];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(GpuVertex) == 52);
}  // namespace

uint64_t Mesh::NextId() {
    return g_nextMeshId++;
}

Mesh::~Mesh() {
    ReleaseGpu();
}

Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      tangents(o.tangents),
      uv(o.uv),
      colors(o.colors),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    tangents = o.tangents;
    uv = o.uv;
    colors = o.colors;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    gpuDirty_ = true;
    return *this;
}

void Mesh::ReleaseGpu() {
    GlDevice::DeleteVertexArray(vao_);
    GlDevice::DeleteBuffer(vbo_);
    GlDevice::DeleteBuffer(ibo_);
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    gpuDirty_ = true;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= SubMeshCount()) SetSubMeshCount(subMesh + 1);
    indices.resize(indices.size() / 3 * 3);
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::Error("Mesh::SetTriangles: an index is out of range of the vertices of " + name);
            return;
        }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    gpuDirty_ = true;
    RecalculateBounds();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<uint32_t> empty;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return empty;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (auto& tris : subMeshes_)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 &a = vertices[tris[i]], &b = vertices[tris[i + 1]],
                            &c = vertices[tris[i + 2]];
            // Clockwise-front triangles in our left-handed world: (b - a) × (c - a)
            // points out of the front face.
            glm::vec3 n = glm::cross(b - a, c - a);
            normals[tris[i]] += n;
            normals[tris[i + 1]] += n;
            normals[tris[i + 2]] += n;
        }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    gpuDirty_ = true;
}

void Mesh::RecalculateTangents() {
    if (uv.size() != vertices.size() || normals.size() != vertices.size()) return;
    std::vector<glm::vec3> tan(vertices.size(), glm::vec3(0.0f)),
        bit(vertices.size(), glm::vec3(0.0f));
    for (auto& tris : subMeshes_)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
            glm::vec3 e1 = vertices[i1] - vertices[i0], e2 = vertices[i2] - vertices[i0];
            glm::vec2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
            float r = d1.x * d2.y - d2.x * d1.y;
            if (std::fabs(r) < 1e-12f) continue;
            r = 1.0f / r;
            glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            glm::vec3 b = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t k : {i0, i1, i2}) {
                tan[k] += t;
                bit[k] += b;
            }
        }
    tangents.resize(vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) {
        const glm::vec3& n = normals[k];
        glm::vec3 t = tan[k] - n * glm::dot(n, tan[k]);
        float len = glm::length(t);
        if (len < 1e-12f) {
            // No uv gradient: any direction along the surface.
            glm::vec3 ref = std::fabs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            t = glm::normalize(glm::cross(ref, n));
        } else {
            t /= len;
        }
        // The shader rebuilds the bitangent as cross(n, t) * w.
        float w = glm::dot(glm::cross(n, t), bit[k]) < 0.0f ? -1.0f : 1.0f;
        tangents[k] = glm::vec4(t, w);
    }
    gpuDirty_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::MarkModified() {
    gpuDirty_ = true;
    RecalculateBounds();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    colors.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
    gpuDirty_ = true;
}

size_t Mesh::MemoryBytes() const {
    size_t bytes = vertices.size() * sizeof(glm::vec3) + normals.size() * sizeof(glm::vec3) +
                   tangents.size() * sizeof(glm::vec4) + uv.size() * sizeof(glm::vec2) +
                   colors.size() * sizeof(Color);
    for (const auto& s : subMeshes_) bytes += s.size() * sizeof(uint32_t);
    return bytes;
}

// ---------------------------------------------------------------- GPU

size_t Mesh::SubMeshOffset(int subMesh) const {
    size_t off = 0;
    for (int s = 0; s < subMesh && s < SubMeshCount(); ++s) off += subMeshes_[s].size();
    return off;
}

size_t Mesh::SubMeshIndexCount(int subMesh) const {
    return GetTriangles(subMesh).size();
}

unsigned Mesh::PrepareGpu() {
    GlDevice* device = GlDevice::Current();
    if (!device || vertices.empty()) return 0;
    if (vao_.IsLive() && !gpuDirty_) return vao_.id;
    if (!vao_.IsLive()) {
        ReleaseGpu();
        glGenVertexArrays(1, &vao_.id);
        glGenBuffers(1, &vbo_.id);
        glGenBuffers(1, &ibo_.id);
        vao_.device = vbo_.device = ibo_.device = device->Generation();
        instanceBufferTag_ = 0;
    }
    std::vector<GpuVertex> data(vertices.size());
    const bool hasN = normals.size() == vertices.size();
    const bool hasT = tangents.size() == vertices.size();
    const bool hasUv = uv.size() == vertices.size();
    const bool hasC = colors.size() == vertices.size();
    for (size_t i = 0; i < vertices.size(); ++i) {
        GpuVertex& g = data[i];
        std::memcpy(g.position, &vertices[i], sizeof(g.position));
        glm::vec3 n = hasN ? normals[i] : glm::vec3(0, 0, -1);
        std::memcpy(g.normal, &n, sizeof(g.normal));
        glm::vec4 t = hasT ? tangents[i] : glm::vec4(1, 0, 0, 1);
        std::memcpy(g.tangent, &t, sizeof(g.tangent));
        glm::vec2 u = hasUv ? uv[i] : glm::vec2(0);
        std::memcpy(g.uv, &u, sizeof(g.uv));
        Color c = hasC ? colors[i] : Color::White();
        c.ToBytes(g.color);
    }
    std::vector<uint32_t> indices;
    indices.reserve(TriangleCount() * 3);
    for (auto& s : subMeshes_) indices.insert(indices.end(), s.begin(), s.end());

    glBindVertexArray(vao_.id);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)),
                 data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(VertexAttrib::POSITION);
    glVertexAttribPointer(VertexAttrib::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(VertexAttrib::NORMAL);
    glVertexAttribPointer(VertexAttrib::NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(VertexAttrib::TANGENT);
    glVertexAttribPointer(VertexAttrib::TANGENT, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, tangent)));
    glEnableVertexAttribArray(VertexAttrib::UV);
    glVertexAttribPointer(VertexAttrib::UV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(VertexAttrib::COLOR);
    glVertexAttribPointer(VertexAttrib::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // Instance attributes (model and normal matrices) are pointed at the
    // renderer's instance buffer once, at its first draw.
    for (GLuint a = VertexAttrib::MODEL0; a < VertexAttrib::NORMAL0 + 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpuDirty_ = false;
    return vao_.id;
}

}  // namespace engine
