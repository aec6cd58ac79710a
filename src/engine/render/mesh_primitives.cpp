#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // Adds a triangle wound clockwise as seen from the side its normals face.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        glm::vec3 expected = n[a] + n[b] + n[c];
        if (glm::dot(face, expected) < 0.0f) std::swap(b, c);
        if (glm::dot(face, face) < 1e-20f) return;  // degenerate (pole)
        tris.insert(tris.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        mesh->name = name;
        mesh->SetTriangles(std::move(tris));
        mesh->RecalculateTangents();
        return mesh;
    }
};
}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Plane(float width, float depth, int segX, int segZ) {
    segX = std::max(1, segX);
    segZ = std::max(1, segZ);
    Builder b;
    for (int z = 0; z <= segZ; ++z)
        for (int x = 0; x <= segX; ++x) {
            float u = static_cast<float>(x) / segX, v = static_cast<float>(z) / segZ;
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (segX + 1) + x); };
    for (int z = 0; z < segZ; ++z)
        for (int x = 0; x < segX; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    Builder b;
    glm::vec3 n{0, 0, -1};
    uint32_t a = b.Vertex({-width / 2, -height / 2, 0}, n, {0, 0});
    uint32_t c = b.Vertex({width / 2, -height / 2, 0}, n, {1, 0});
    uint32_t d = b.Vertex({width / 2, height / 2, 0}, n, {1, 1});
    uint32_t e = b.Vertex({-width / 2, height / 2, 0}, n, {0, 1});
    b.Quad(a, c, d, e);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshPrimitives::Box(const glm::vec3& size) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    // Each face: normal, and the two axes its uv follows.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        uint32_t idx[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            glm::vec3 p = (f.n + f.u * corners[k].x + f.v * corners[k].y) * h;
            idx[k] = b.Vertex(p, f.n, {(corners[k].x + 1) / 2, (corners[k].y + 1) / 2});
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = v * PI;  // from the bottom pole up
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * 2 * PI;
            glm::vec3 n{-std::sin(phi) * std::sin(theta), -std::cos(phi),
                        -std::sin(phi) * std::cos(theta)};
            b.Vertex(n * radius, n, {u, v});
        }
    }
    auto at = [&](int s, int r) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            b.Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1));
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float hh = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        float theta = u * 2 * PI;
        glm::vec3 n{-std::sin(theta), 0, -std::cos(theta)};
        b.Vertex(n * radius + glm::vec3(0, -hh, 0), n, {u, 0});
        b.Vertex(n * radius + glm::vec3(0, hh, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = s * 2, c = s * 2 + 2;
        b.Quad(a, c, c + 1, a + 1);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hh : -hh;
        glm::vec3 n{0, cap ? 1.0f : -1.0f, 0};
        uint32_t center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float theta = static_cast<float>(s) / segments * 2 * PI;
            float x = -std::sin(theta), z = -std::cos(theta);
            b.Vertex({x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (int s = 0; s < segments; ++s) b.Triangle(center, first + s, first + s + 1);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(float radius, float height, int segments,
                                              int ringsPerCap) {
    segments = std::max(3, segments);
    ringsPerCap = std::max(1, ringsPerCap);
    height = std::max(height, radius * 2);
    float half = height * 0.5f - radius;  // centre of each hemisphere
    Builder b;
    // Rings from the bottom pole to the top pole; the two equators repeat so the
    // straight part has its own rows.
    std::vector<std::pair<float, float>> rows;  // (phi, y offset)
    for (int r = 0; r <= ringsPerCap; ++r)
        rows.push_back({static_cast<float>(r) / ringsPerCap * PI / 2, -half});
    for (int r = 0; r <= ringsPerCap; ++r)
        rows.push_back({PI / 2 + static_cast<float>(r) / ringsPerCap * PI / 2, half});
    const int rowCount = static_cast<int>(rows.size());
    for (int r = 0; r < rowCount; ++r) {
        auto [phi, yoff] = rows[r];
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * 2 * PI;
            glm::vec3 n{-std::sin(phi) * std::sin(theta), -std::cos(phi),
                        -std::sin(phi) * std::cos(theta)};
            glm::vec3 p = n * radius + glm::vec3(0, yoff, 0);
            b.Vertex(p, n, {u, (p.y + height * 0.5f) / height});
        }
    }
    auto at = [&](int s, int r) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int s = 0; s < segments; ++s)
            b.Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1));
    return b.Finish("Capsule");
}

}  // namespace engine
