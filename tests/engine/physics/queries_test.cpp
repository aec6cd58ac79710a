// Ray casts and sphere sweeps: hit data, texture coordinates, layer masks
// and triggers.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using QueryTest = PhysicsTest;

// A unit quad in the xz plane, centred on the origin, facing up; texture u
// runs along +x and v along +z.
CollisionMesh Quad() {
    CollisionMesh m;
    m.positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

TEST_F(QueryTest, RayReportsInterpolatedTextureCoordinateAndTriangleOnAQuad) {
    auto* cloth = Make("Cloth", {0, 0, 0});
    auto* mesh = Add<MeshCollider>(cloth);
    mesh->SetMesh(Quad());

    struct Case {
        glm::vec2 xz;
        glm::vec2 uv;
        int triangle;
    };
    const Case cases[] = {
        {{0.25f, -0.25f}, {0.75f, 0.25f}, 0},  // below the diagonal: first triangle
        {{-0.25f, 0.25f}, {0.25f, 0.75f}, 1},
        {{-0.4f, -0.45f}, {0.1f, 0.05f}, 0},
        {{0.4f, 0.1f}, {0.9f, 0.6f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xz.x << "," << c.xz.y);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.xz.x, 3, c.xz.y}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_EQ(hit.gameObject, cloth);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.999f);
    }

    // Moved, turned and stretched by its transform: the same texel under the
    // same relative spot, seen from below too (cloth has two sides).
    cloth->transform.localPosition = {10, 2, 0};
    cloth->transform.localScale = {4, 1, 2};
    cloth->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Local (0.25, 0, -0.25) -> scaled (1, 0, -0.5) -> turned 90 degrees about y.
    glm::vec3 spot = cloth->transform.TransformPoint({0.25f, 0, -0.25f});
    RaycastHit below;
    ASSERT_TRUE(Physics::Raycast(spot - glm::vec3(0, 5, 0), {0, 1, 0}, below));
    EXPECT_NEAR(below.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(below.textureCoord.y, 0.25f, 1e-4f);
    EXPECT_LT(below.normal.y, -0.999f);  // faces the ray
    EXPECT_NEAR(below.point.x, spot.x, 1e-4f);
    EXPECT_NEAR(below.point.z, spot.z, 1e-4f);

    // Texture coordinates only come from meshes.
    auto* box = Make("Box", {0, 0, 5});
    Box(box, {1, 1, 1});
    RaycastHit boxHit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 5}, {0, -1, 0}, boxHit));
    EXPECT_EQ(boxHit.gameObject, box);
    EXPECT_EQ(boxHit.textureCoord, glm::vec2(0.0f));
    EXPECT_EQ(boxHit.triangleIndex, -1);
    EXPECT_NEAR(boxHit.point.y, 0.5f, 1e-3f);
}

TEST_F(QueryTest, MeshWithoutTextureCoordinatesReportsZero) {
    auto* o = Make("Plain", {0, 0, 0});
    CollisionMesh m = Quad();
    m.uvs.clear();
    Add<MeshCollider>(o)->SetMesh(std::move(m));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 1, 0.1f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.textureCoord, glm::vec2(0.0f));
    EXPECT_GE(hit.triangleIndex, 0);
}

TEST_F(QueryTest, BadMeshIsReportedAndIgnored) {
    LogCapture log;
    auto* o = Make("Broken", {0, 0, 0});
    CollisionMesh m = Quad();
    m.indices.push_back(7);  // not a whole triangle, and out of range
    Add<MeshCollider>(o)->SetMesh(std::move(m));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}));
    EXPECT_TRUE(log.Contains(LogType::Error, "collision mesh of 'Broken'"));
}

TEST_F(QueryTest, RayHonoursDistanceLayersAndTriggers) {
    auto* near = Make("Near", {0, 0, 2});
    Box(near, {1, 1, 1});
    near->SetLayer(LayerMask::IGNORE_RAYCAST);
    auto* zone = Make("Zone", {0, 0, 4});
    Box(zone, {1, 1, 1}, true);
    auto* far = Make("Far", {0, 0, 6});
    Box(far, {1, 1, 1});
    far->SetLayer(LayerMask::GARMENT);

    const glm::vec3 origin{0, 0, 0}, forward{0, 0, 1};
    RaycastHit hit;
    // Default layers skip "Ignore Raycast"; triggers are hit by default.
    ASSERT_TRUE(Physics::Raycast(origin, forward, hit));
    EXPECT_EQ(hit.gameObject, zone);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(origin, forward, hit, Physics::INFINITE_DISTANCE,
                                 Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, far);
    EXPECT_LT(glm::dot(hit.normal, forward), -0.999f);
    // An explicit mask reaches the ignored layer.
    ASSERT_TRUE(Physics::Raycast(origin, forward * 7.0f, hit, 100.0f,
                                 LayerMask::MaskOf(LayerMask::IGNORE_RAYCAST)));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    // Length limits.
    EXPECT_FALSE(Physics::Raycast(origin, forward, 3.4f));
    EXPECT_TRUE(Physics::Raycast(origin, forward, 3.6f));
    EXPECT_FALSE(Physics::Raycast(origin, forward, 0.0f));
    EXPECT_FALSE(Physics::Raycast(origin, glm::vec3(0.0f)));
    // By name.
    EXPECT_TRUE(Physics::Raycast(origin, forward, 100.0f, LayerMask::GetMask({"Garment"})));
    EXPECT_FALSE(Physics::Raycast(origin, forward, 100.0f, LayerMask::GetMask({"Water", "UI"})));
    // A ray that starts inside a box does not report that box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, -1}, hit, 100.0f, Physics::ALL_LAYERS,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, near);
}

TEST_F(QueryTest, RaySeesCollidersMovedByGameCodeAndRotatedBodies) {
    auto* wall = Make("Wall", {0, 0, 5});
    Box(wall, {4, 4, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
    wall->transform.localPosition = {0, 0, 8};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-4f);
    // Turned 90 degrees about y, the thin wall no longer blocks the axis.
    wall->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
    // A collider offset from its object's origin, scaled with it.
    auto* post = Make("Post", {-3, 0, 0});
    auto* box = Box(post, {1, 1, 1});
    box->center = {0, 0, 1};
    post->transform.localScale = {1, 1, 2};
    ASSERT_TRUE(Physics::Raycast({-3, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-4f);  // centre at z 2, half depth 1
}

// Water-level probes: a sphere swept along +z through the probe counts only
// mixed liquid.
TEST_F(QueryTest, SphereSweepFiltersByLayer) {
    const int mixed = LayerMask::NameToLayer("MixedDetergent");
    const int fresh = LayerMask::NameToLayer("Detergent2");
    auto particle = [&](const std::string& name, const glm::vec3& at, int layer) {
        auto* p = Make(name, at);
        p->SetLayer(layer);
        Sphere(p, 0.1f);
        return p;
    };
    particle("Fresh", {0, 0, 1}, fresh);
    auto* mixedOne = particle("Mixed", {0.3f, 0, 2}, mixed);

    const int mask = LayerMask::GetMask({"MixedDetergent"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 3.0f, mask));
    EXPECT_EQ(hit.gameObject, mixedOne);
    // Centres 0.3 apart sideways, radii 0.25 + 0.1: the sphere touches when
    // its centre is sqrt(0.35^2 - 0.3^2) short of z 2.
    EXPECT_NEAR(hit.distance, 2.0f - std::sqrt(0.35f * 0.35f - 0.09f), 2e-3f);
    EXPECT_NEAR(hit.point.z, 2.0f - 0.1f * std::sqrt(0.35f * 0.35f - 0.09f) / 0.35f, 5e-3f);
    // Every layer: the fresh one is first.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 3.0f, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.gameObject->name, "Fresh");
    // Too short, too thin to graze the offset particle, or pointing away.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 1.5f, mask));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.15f, {0, 0, 1}, hit, 3.0f, mask));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, -1}, hit, 3.0f, mask));
    // A probe whose start already overlaps a particle does not count it.
    EXPECT_FALSE(Physics::SphereCast({0.3f, 0, 2}, 0.25f, {0, 0, 1}, hit, 1.0f, mask));
    // A particle that becomes mixed is counted by the next sweep.
    mixedOne->SetLayer(fresh);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 3.0f, mask));
}

TEST_F(QueryTest, QueriesWithoutPhysicsObjectsMiss) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, -1, 0}, hit));
}

}  // namespace
