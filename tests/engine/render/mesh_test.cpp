/*
 * Checks the mesh code on the CPU: the built-in shapes, ray and closest-point queries, and the OBJ
 * reader. The rule that ties these together is the winding, clockwise as seen from the front, and
 * one shared helper tests it for both built shapes and loaded files. Expected hits and texture
 * coordinates are worked out by hand from small shapes centred on the origin.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "engine/render/mesh_primitives.h"

namespace {

using engine::Mesh;
using engine::MeshPrimitives;
using engine::Ray;

// Every triangle must be wound clockwise as seen from the side its normals face.
void ExpectClockwiseFront(const Mesh& m, const char* name) {
    int bad = 0;
    for (int s = 0; s < m.SubMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // With clockwise winding, x to the right, y up and z away from the viewer, this
            // product points out of the front. For (-1,-1,0), (-1,1,0), (1,1,0) the edges are
            // (0,2,0) and (2,2,0), and the product is (0,0,-4), towards a viewer at -Z.
            glm::vec3 face = glm::cross(m.vertices[t[i + 1]] - m.vertices[t[i]],
                                        m.vertices[t[i + 2]] - m.vertices[t[i]]);
            // The sum of the three corner normals stands for the face's side; only its direction
            // matters, so it is not normalized.
            glm::vec3 n = m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]];
            // A triangle without area gives 0 and counts as bad too.
            if (glm::dot(face, n) <= 0) ++bad;
        }
    }
    EXPECT_EQ(bad, 0) << name;
}

TEST(MeshTest, PrimitivesHaveOutwardNormalsUvsAndTangents) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Full extent of the bounds, not half of it: a sphere of radius 0.5 measures 1 on each
        // axis, and a flat shape measures 0 across.
        glm::vec3 size;
    };
    const Case cases[] = {
        {"plane", MeshPrimitives::Plane(4, 2, 4, 2), {4, 0, 2}},
        {"quad", MeshPrimitives::Quad(2, 3), {2, 3, 0}},
        {"box", MeshPrimitives::Box({1, 2, 3}), {1, 2, 3}},
        {"sphere", MeshPrimitives::Sphere(0.5f, 16, 8), {1, 1, 1}},
        {"cylinder", MeshPrimitives::Cylinder(0.5f, 2, 12), {1, 2, 1}},
        {"capsule", MeshPrimitives::Capsule(0.5f, 3, 12, 4), {1, 3, 1}},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_FALSE(m.vertices.empty()) << c.name;
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << c.name;
        // Stops the test on a mismatch, because the loop below reads tangents by vertex index.
        ASSERT_EQ(m.tangents.size(), m.vertices.size()) << c.name;
        ExpectClockwiseFront(m, c.name);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << c.name;
            EXPECT_NEAR(glm::dot(glm::vec3(m.tangents[i]), m.normals[i]), 0.0f, 1e-3f) << c.name;
            EXPECT_TRUE(m.uv[i].x >= 0 && m.uv[i].x <= 1 && m.uv[i].y >= 0 && m.uv[i].y <= 1)
                << c.name;
        }
        glm::vec3 size = m.GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
    }
}

TEST(MeshTest, QuadFacesACameraLookingAlongPlusZ) {
    auto q = MeshPrimitives::Quad();
    for (auto& n : q->normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    // uv (0,0) at the bottom-left as the camera sees it, u grows to the right.
    for (size_t i = 0; i < q->vertices.size(); ++i) {
        // The default quad is 1 by 1 around the origin, so x from -0.5 to 0.5 becomes u from 0 to
        // 1.
        EXPECT_EQ(q->uv[i].x, q->vertices[i].x + 0.5f);
        EXPECT_EQ(q->uv[i].y, q->vertices[i].y + 0.5f);
    }
}

TEST(MeshTest, RaycastReportsTheNearestHitWithItsTextureCoordinate) {
    auto plane = MeshPrimitives::Plane(2, 2, 3, 3);
    auto hit = plane->Raycast(Ray({0.5f, 5, -0.5f}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5, 1e-4f);
    // The plane spans -1 to 1, so x = 0.5 gives u = (0.5 + 1) / 2 = 0.75 and z = -0.5 gives v =
    // 0.25.
    EXPECT_NEAR(hit->uv.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->uv.y, 0.25f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    // From below too (both faces), and a miss outside.
    EXPECT_TRUE(plane->Raycast(Ray({0, -1, 0}, {0, 1, 0})));
    EXPECT_FALSE(plane->Raycast(Ray({3, 5, 0}, {0, -1, 0})));
    // The last argument limits the distance: the plane is 5 away, beyond the 4 allowed.
    EXPECT_FALSE(plane->Raycast(Ray({0, 5, 0}, {0, -1, 0}), 4.0f));

    // Flat facets lie slightly inside the true radius, hence the loose tolerance around 5 - 1 = 4.
    auto sphere = MeshPrimitives::Sphere(1, 24, 12);
    auto s = sphere->Raycast(Ray({0, 0, -5}, {0, 0, 1}));
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->distance, 4, 0.02f);  // the near side, not the far one
}

TEST(MeshTest, ClosestPointProjectsOntoTheSurface) {
    auto plane = MeshPrimitives::Plane(2, 2, 2, 2);
    auto hit = plane->ClosestPoint({0.5f, 3, 0.5f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-4f);
    EXPECT_NEAR(hit->uv.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->uv.y, 0.75f, 1e-4f);
    // Straight above or below this point there is no surface, so the answer is held to the plane's
    // edge at x = 1.
    auto edge = plane->ClosestPoint({5, 0, 0});
    EXPECT_NEAR(edge->point.x, 1, 1e-4f);
}

TEST(MeshTest, ObjFacesBecomeClockwiseSubMeshesPerMaterial) {
    const char* obj =
        "# two quads facing -Z\n"
        "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
        "v 2 -1 0\nv 3 -1 0\nv 3 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 -1\n"
        "usemtl cloth\n"
        "f 1/1/1 4/4/1 3/3/1 2/2/1\n"
        "usemtl stain\n"
        "f 5/1/1 7/3/1 6/2/1\n";
    auto m = Mesh::FromObj(obj, "test");
    ASSERT_EQ(m->SubMeshCount(), 2);
    // The four-cornered face is split into two triangles, hence six indices.
    EXPECT_EQ(m->GetTriangles(0).size(), 6u);
    EXPECT_EQ(m->GetTriangles(1).size(), 3u);
    // Wound to face the normals given, whichever way the file listed them.
    ExpectClockwiseFront(*m, "obj");
    // The first corner names the first vt, and v is not flipped on the way in, or this would read
    // (0, 1).
    EXPECT_EQ(m->uv[0], glm::vec2(0, 0));
    EXPECT_EQ(m->tangents.size(), m->vertices.size());

    // Without normals, counter-clockwise as the viewer sees it is the front:
    // this quad is listed counter-clockwise as seen from -Z, so it faces -Z.
    auto plain = Mesh::FromObj("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    // The two triangles share their corners: four vertices, not six.
    ASSERT_EQ(plain->normals.size(), 4u);
    EXPECT_NEAR(plain->normals[0].z, -1, 1e-5f);
    ExpectClockwiseFront(*plain, "obj without normals");
}

}  // namespace
