#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/random/random.h"
#include "game1/cloth_fall.h"
#include "game1/spawn_manager.h"
#include "game1/spawn_point.h"

namespace {

using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

engine::Prefab Garment(glm::vec3 startAngles = {0, 0, 0}) {
    return [startAngles](engine::Transform* parent) {
        GameObject* o = engine::CreateGameObject("garment", parent);
        o->SetActive(false);
        o->transform.SetLocalEulerAngles(startAngles);
        o->AddComponent<ClothFall>()->randomRotationList = {{0, 0, 90}};
        return o;
    };
}

struct FallingLaundry : ::testing::Test {
    engine::World world;
    SpawnManager* spawner = nullptr;
    SpawnPoint* point = nullptr;

    void Build(float launchX, glm::vec3 startAngles = {0, 0, 0}) {
        GameObject* camera = world.CreateGameObject("camera");
        camera->tag = "MainCamera";
        GameObject* area = world.CreateGameObject("area");
        area->transform.localPosition = {0, 0, 0};
        area->transform.localScale = {4, 1, 1};  // lands between -2 and 2
        GameObject* launch = world.CreateGameObject("launch");
        launch->transform.localPosition = {launchX, 3, 1};
        point = launch->AddComponent<SpawnPoint>();
        point->fallPointArea = area;
        GameObject* s = world.CreateGameObject("spawner");
        s->SetActive(false);
        spawner = s->AddComponent<SpawnManager>();
        spawner->clothObjectList = {Garment(startAngles)};
        spawner->spawnPointList = {point};
    }
};

TEST(ClothFallTest, BezierMidpointWeights) {
    glm::vec3 p0{0, 0, 0}, p1{8, 0, 0}, p2{0, 8, 0}, p3{0, 0, 8};
    glm::vec3 m = ClothFall::GetPoint(p0, p1, p2, p3, 0.5f);
    glm::vec3 expected = p0 * 0.125f + p1 * 0.375f + p2 * 0.375f + p3 * 0.125f;
    EXPECT_NEAR(m.x, expected.x, 1e-5f);
    EXPECT_NEAR(m.y, expected.y, 1e-5f);
    EXPECT_NEAR(m.z, expected.z, 1e-5f);
    glm::vec3 clamped = ClothFall::GetPoint(p0, p1, p2, p3, 3.0f);
    EXPECT_EQ(clamped, p3);
}

TEST_F(FallingLaundry, LaunchBuildsTheArcFromTheLandingPoint) {
    engine::Random::Seed(7);
    Build(-8.0f);
    spawner->gameObject().SetActive(true);
    world.Step(kFrame);
    GameObject* garment = spawner->fallObject.Get();
    ASSERT_NE(garment, nullptr);
    EXPECT_TRUE(garment->ActiveSelf());
    const auto& cp = garment->GetComponent<ClothFall>()->controlPointList;
    ASSERT_EQ(cp.size(), 4u);
    float landing = cp[3].x;
    EXPECT_GE(landing, -2.0f);
    EXPECT_LE(landing, 2.0f);
    float d = landing - -8.0f;
    EXPECT_EQ(cp[0], glm::vec3(-8, 3, 1));
    EXPECT_NEAR(cp[1].x, -8.0f + d / 3.0f, 1e-5f);
    EXPECT_EQ(cp[1].y, 12.0f);
    EXPECT_NEAR(cp[2].x, -8.0f + 2.0f * d / 3.0f, 1e-5f);
    EXPECT_EQ(cp[3], glm::vec3(landing, 0, 0));
}

TEST_F(FallingLaundry, OneGarmentAtATimeAndExpiryAfterFallTime) {
    Build(-8.0f);
    spawner->gameObject().SetActive(true);
    world.Step(kFrame);
    engine::Ref<GameObject> first = spawner->fallObject;
    // Its Start runs on the next frame; 4 s later it has landed and is removed.
    for (int i = 0; i < 240; ++i) {
        world.Step(kFrame);
        EXPECT_EQ(spawner->fallObject, first) << "frame " << i;
    }
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(first);
    world.Step(kFrame);
    EXPECT_TRUE(spawner->fallObject);
    EXPECT_NE(spawner->fallObject.Get(), nullptr);
}

TEST_F(FallingLaundry, LaunchFromTheRightFacesTheOtherWay) {
    Build(8.0f, {10, 20, 0});
    spawner->gameObject().SetActive(true);
    world.Step(kFrame);
    glm::vec3 a = spawner->fallObject->transform.GetLocalEulerAngles();
    EXPECT_NEAR(a.x, 350.0f, 0.01f);
    EXPECT_NEAR(a.y, 200.0f, 0.01f);
}

TEST_F(FallingLaundry, InactiveSpawnerLaunchesNothing) {
    Build(-8.0f);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_FALSE(spawner->fallObject);
}

}  // namespace
