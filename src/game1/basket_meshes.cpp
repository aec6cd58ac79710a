#include "game1/basket_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Collects vertices and triangles; each triangle is wound to face the side its
// vertex normals point to (the engine's front is clockwise).
struct MeshBuilder {
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
    std::vector<std::vector<uint32_t>> subMeshes{1};

    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv,
                    engine::Color c = engine::Color::White()) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(glm::normalize(n));
        mesh->uv.push_back(uv);
        mesh->colors.push_back(c);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(int subMesh, uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, face) < 1e-20f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        if (static_cast<int>(subMeshes.size()) <= subMesh) subMeshes.resize(subMesh + 1);
        subMeshes[subMesh].insert(subMeshes[subMesh].end(), {a, b, c});
    }
    // A grid of (columns + 1) x (rows + 1) vertices laid out row after row from `first`.
    void Grid(int subMesh, uint32_t first, int columns, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int s = 0; s < columns; ++s) {
                const uint32_t a = first + r * (columns + 1) + s, b = a + 1;
                const uint32_t c = a + columns + 1, d = c + 1;
                Triangle(subMesh, a, b, d);
                Triangle(subMesh, a, d, c);
            }
    }
    std::shared_ptr<engine::Mesh> Finish(const char* name, bool smoothNormals) {
        mesh->name = name;
        mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
        for (size_t i = 0; i < subMeshes.size(); ++i)
            mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
        if (smoothNormals) mesh->RecalculateNormals();
        mesh->RecalculateTangents();
        return mesh;
    }
};

glm::vec3 Around(float theta) {
    return {std::sin(theta), 0.0f, std::cos(theta)};
}

// Deterministic jitter for the pile's layout (the game's shared random
// generator is left alone: building a mesh must not change the draws of play).
float Jitter(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

float BasketOpeningRadius(const BasketShape& s) {
    return s.topRadius - s.wall * 0.5f - s.rimRadius;
}

float BasketRimOuterRadius(const BasketShape& s) {
    return s.topRadius - s.wall * 0.5f + s.rimRadius;
}

std::shared_ptr<engine::Mesh> BasketMesh(const BasketShape& s) {
    MeshBuilder b;
    const int seg = std::max(8, s.segments);
    const int rows = 6;
    const float flare = (s.topRadius - s.bottomRadius) / s.rimHeight;  // radius gained per unit up
    // Texels stay square: one weave tile is as tall as it is wide on the wall.
    const float tileLength = 2.0f * PI * s.topRadius / s.weaveTiles;
    auto outerRadius = [&](float y) { return s.bottomRadius + flare * y; };

    // Outer wall, lit in full.
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int r = 0; r <= rows; ++r) {
        const float y = s.rimHeight * r / rows;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / seg;
            const glm::vec3 dir = Around(u * 2.0f * PI);
            b.Vertex(dir * outerRadius(y) + glm::vec3(0, y, 0), dir + glm::vec3(0, -flare, 0),
                     {u * s.weaveTiles, y / tileLength});
        }
    }
    b.Grid(0, first, seg, rows);

    // Inner wall: the same weave, darker the deeper it goes.
    first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int r = 0; r <= rows; ++r) {
        const float y = s.floorHeight + (s.rimHeight - s.floorHeight) * r / rows;
        const float depth = static_cast<float>(r) / rows;
        const float shade = 0.42f + 0.48f * depth;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / seg;
            const glm::vec3 dir = Around(u * 2.0f * PI);
            b.Vertex(dir * (outerRadius(y) - s.wall) + glm::vec3(0, y, 0),
                     -dir + glm::vec3(0, flare, 0), {u * s.weaveTiles, 0.37f + y / tileLength},
                     {shade, shade * 0.96f, shade * 0.92f, 1.0f});
        }
    }
    b.Grid(0, first, seg, rows);

    // Floor: a disc at the foot of the inner wall, in the deepest shade.
    const float floorRadius = outerRadius(s.floorHeight) - s.wall;
    const engine::Color floorShade{0.38f, 0.36f, 0.34f, 1.0f};
    const uint32_t centre = b.Vertex({0, s.floorHeight, 0}, {0, 1, 0}, {0.5f, 0.5f}, floorShade);
    first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i <= seg; ++i) {
        const glm::vec3 dir = Around(static_cast<float>(i) / seg * 2.0f * PI);
        const glm::vec3 p = dir * floorRadius + glm::vec3(0, s.floorHeight, 0);
        b.Vertex(p, {0, 1, 0}, {p.x / tileLength, p.z / tileLength}, floorShade);
    }
    for (int i = 0; i < seg; ++i) b.Triangle(0, centre, first + i, first + i + 1);

    // The rolled rim: a tube around the top of the wall, capping it.
    const int tube = 10;
    const float rimCentre = s.topRadius - s.wall * 0.5f;
    const float rimTiles = std::round(rimCentre / s.rimRadius);  // square braid tiles
    first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int k = 0; k <= tube; ++k) {
        const float phi = static_cast<float>(k) / tube * 2.0f * PI;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / seg;
            const glm::vec3 dir = Around(u * 2.0f * PI);
            const glm::vec3 n = dir * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
            b.Vertex(dir * rimCentre + glm::vec3(0, s.rimHeight, 0) + n * s.rimRadius, n,
                     {u * rimTiles, static_cast<float>(k) / tube});
        }
    }
    b.Grid(1, first, seg, tube);

    // Two handles of the same cane, looped onto the wall on the left and right.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 dir{side, 0.0f, 0.0f};
        const int steps = 16;
        const float low = s.rimHeight * 0.45f, high = s.rimHeight * 0.92f;
        auto centre = [&](float t) {
            const float y = low + (high - low) * t;
            return dir * (outerRadius(y) + s.handleReach * std::sin(t * PI)) + glm::vec3(0, y, 0);
        };
        first = static_cast<uint32_t>(b.mesh->vertices.size());
        for (int k = 0; k <= tube; ++k) {
            const float phi = static_cast<float>(k) / tube * 2.0f * PI;
            for (int i = 0; i <= steps; ++i) {
                const float t = static_cast<float>(i) / steps;
                const glm::vec3 along = glm::normalize(centre(std::min(t + 0.01f, 1.0f)) -
                                                       centre(std::max(t - 0.01f, 0.0f)));
                const glm::vec3 across = glm::vec3(0, 0, 1);
                const glm::vec3 out = glm::normalize(glm::cross(across, along)) * side;
                const glm::vec3 n = out * std::cos(phi) + across * std::sin(phi);
                b.Vertex(centre(t) + n * s.handleRadius, n,
                         {t * 6.0f, static_cast<float>(k) / tube});
            }
        }
        b.Grid(1, first, steps, tube);
    }
    return b.Finish("Basket", false);
}

std::shared_ptr<engine::Mesh> LaundryPileMesh(float radius, float height, float pivotHeight) {
    // Folded pieces of laundry: rounded, flattened pads in the garments' colours,
    // one in the middle and a ring around it, each reaching up to a domed top.
    const engine::Color colours[] = {
        {1.00f, 0.48f, 0.62f, 1}, {0.36f, 0.68f, 1.00f, 1}, {1.00f, 0.80f, 0.28f, 1},
        {0.38f, 0.84f, 0.64f, 1}, {0.97f, 0.97f, 0.97f, 1}, {0.68f, 0.52f, 1.00f, 1},
        {1.00f, 0.56f, 0.36f, 1},
    };
    struct Pad {
        glm::vec2 centre;
        glm::vec2 halfSize;
        float yaw;
    };
    std::vector<Pad> pads;
    uint32_t state = 12345u;
    const int ring = 6;
    for (int i = 0; i < ring; ++i) {
        const float a = (i + 0.3f * Jitter(state)) / ring * 2.0f * PI;
        const float r = radius * (0.5f + 0.06f * Jitter(state));
        const float size = radius - r;
        pads.push_back({{std::sin(a) * r, std::cos(a) * r},
                        {size * (0.95f + 0.1f * Jitter(state)), size * 0.8f},
                        a + (Jitter(state) - 0.5f) * 0.6f});
    }
    pads.push_back({{0.04f * radius, -0.05f * radius}, {radius * 0.46f, radius * 0.4f}, 0.5f});

    MeshBuilder b;
    const int around = 20, up = 8;
    for (size_t p = 0; p < pads.size(); ++p) {
        const Pad& pad = pads[p];
        const float reach = glm::length(pad.centre) / radius;
        const float top = height * (1.0f - 0.4f * reach * reach);  // the heap's dome
        const float half = top * 0.5f;
        const float mid = half - pivotHeight;
        const float c = std::cos(pad.yaw), s = std::sin(pad.yaw);
        const engine::Color tint = colours[p % std::size(colours)];
        const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
        for (int r = 0; r <= up; ++r) {
            const float phi = static_cast<float>(r) / up * PI - PI / 2;  // bottom to top
            for (int i = 0; i <= around; ++i) {
                const float theta = static_cast<float>(i) / around * 2.0f * PI;
                // A superellipsoid: square-ish in plan like a folded towel, round in profile.
                auto shaped = [](float v, float e) {
                    return std::copysign(std::pow(std::abs(v), e), v);
                };
                const float ring = shaped(std::cos(phi), 0.6f);
                const float lx = pad.halfSize.x * ring * shaped(std::cos(theta), 0.45f);
                const float lz = pad.halfSize.y * ring * shaped(std::sin(theta), 0.45f);
                const float y = mid + half * shaped(std::sin(phi), 0.7f);
                const glm::vec3 p3{pad.centre.x + c * lx + s * lz, y,
                                   pad.centre.y - s * lx + c * lz};
                b.Vertex(p3, glm::vec3(lx, y - mid, lz), {p3.x * 1.6f + p * 0.37f, p3.z * 1.6f},
                         tint);
            }
        }
        b.Grid(0, first, around, up);
    }
    return b.Finish("LaundryPile", true);
}
