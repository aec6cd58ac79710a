// Reading Wavefront OBJ text into a mesh, and loading mesh assets.
#include <charconv>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/float_chars.h"
#include "engine/core/frame_parts.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"

namespace engine {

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
    FramePart part("mesh load");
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

}  // namespace engine
