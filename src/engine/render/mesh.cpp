#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <map>
#include <unordered_map>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/float_chars.h"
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

// ---------------------------------------------------------------- OBJ

namespace {
std::string_view NextToken(std::string_view& line) {
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(b);
    size_t e = line.find_first_of(" \t");
    std::string_view tok = line.substr(0, e);
    line.remove_prefix(e == std::string_view::npos ? line.size() : e);
    return tok;
}
float ParseFloat(std::string_view s) {
    float v = 0;
    FloatFromChars(s.data(), s.data() + s.size(), v);
    return v;
}
int ParseInt(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string meshName) {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> tex;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(meshName);
    std::vector<std::vector<uint32_t>> groups(1);
    std::map<std::tuple<int, int, int>, uint32_t> remap;
    bool anyNormals = false;
    bool groupUsed = false;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view tag = NextToken(line);
        if (tag == "v") {
            float x = ParseFloat(NextToken(line)), y = ParseFloat(NextToken(line)),
                  z = ParseFloat(NextToken(line));
            pos.push_back({x, y, z});
        } else if (tag == "vt") {
            float u = ParseFloat(NextToken(line)), v = ParseFloat(NextToken(line));
            tex.push_back({u, v});
        } else if (tag == "vn") {
            float x = ParseFloat(NextToken(line)), y = ParseFloat(NextToken(line)),
                  z = ParseFloat(NextToken(line));
            nrm.push_back({x, y, z});
        } else if (tag == "usemtl" || tag == "g" || tag == "o") {
            if (groupUsed) {
                groups.emplace_back();
                groupUsed = false;
            }
        } else if (tag == "f") {
            std::vector<uint32_t> face;
            for (std::string_view tok = NextToken(line); !tok.empty(); tok = NextToken(line)) {
                int idx[3] = {0, 0, 0};
                for (int k = 0; k < 3 && !tok.empty(); ++k) {
                    size_t slash = tok.find('/');
                    std::string_view part = tok.substr(0, slash);
                    if (!part.empty()) idx[k] = ParseInt(part);
                    tok.remove_prefix(slash == std::string_view::npos ? tok.size() : slash + 1);
                }
                auto resolve = [](int i, size_t n) {
                    return i < 0 ? static_cast<int>(n) + i : i - 1;
                };
                int p = resolve(idx[0], pos.size());
                int t = idx[1] ? resolve(idx[1], tex.size()) : -1;
                int n = idx[2] ? resolve(idx[2], nrm.size()) : -1;
                if (p < 0 || p >= static_cast<int>(pos.size())) continue;
                auto key = std::make_tuple(p, t, n);
                auto it = remap.find(key);
                uint32_t vi;
                if (it == remap.end()) {
                    vi = static_cast<uint32_t>(mesh->vertices.size());
                    remap[key] = vi;
                    mesh->vertices.push_back(pos[p]);
                    mesh->uv.push_back(t >= 0 && t < static_cast<int>(tex.size()) ? tex[t]
                                                                                  : glm::vec2(0));
                    bool hasN = n >= 0 && n < static_cast<int>(nrm.size());
                    anyNormals |= hasN;
                    mesh->normals.push_back(hasN ? nrm[n] : glm::vec3(0));
                } else {
                    vi = it->second;
                }
                face.push_back(vi);
            }
            // Fan, reversed into clockwise order.
            for (size_t k = 1; k + 1 < face.size(); ++k) {
                groups.back().push_back(face[0]);
                groups.back().push_back(face[k + 1]);
                groups.back().push_back(face[k]);
            }
            groupUsed = true;
        }
    }
    if (!groups.back().size() && groups.size() > 1) groups.pop_back();
    if (anyNormals) {
        // Normals in the file say which side is the front, whatever handedness
        // the file was written in: wind each triangle to agree with them.
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        for (auto& tris : groups)
            for (size_t k = 0; k + 2 < tris.size(); k += 3) {
                glm::vec3 face =
                    glm::cross(v[tris[k + 1]] - v[tris[k]], v[tris[k + 2]] - v[tris[k]]);
                if (glm::dot(face, n[tris[k]] + n[tris[k + 1]] + n[tris[k + 2]]) < 0)
                    std::swap(tris[k + 1], tris[k + 2]);
            }
    }
    mesh->subMeshes_ = std::move(groups);
    if (!anyNormals) mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(std::string_view assetPath) {
    AssetCache& cache = AssetCache::Shared();
    if (auto m = cache.Find<Mesh>(assetPath)) return m;
    auto text = Assets::LoadText(assetPath);
    if (!text) return nullptr;
    std::string n(assetPath);
    auto slash = n.find_last_of('/');
    auto mesh = FromObj(*text, slash == std::string::npos ? n : n.substr(slash + 1));
    if (mesh->vertices.empty()) {
        Log::Warning("Mesh has no vertices: " + std::string(assetPath));
        return nullptr;
    }
    cache.Insert<Mesh>(assetPath, mesh, [](const Mesh& m) { return m.MemoryBytes(); });
    return mesh;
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
    // renderer's instance buffer per draw.
    for (GLuint a = VertexAttrib::MODEL0; a < VertexAttrib::NORMAL0 + 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpuDirty_ = false;
    return vao_.id;
}

}  // namespace engine
