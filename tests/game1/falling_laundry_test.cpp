#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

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
    // Frames of 1/64 s add up exactly, so 4 s of flight is exactly 256 frames.
    constexpr double kExactFrame = 1.0 / 64.0;
    engine::Random::Seed(11);
    Build(-8.0f);
    spawner->gameObject().SetActive(true);
    world.Step(kExactFrame);
    engine::Ref<GameObject> first = spawner->fallObject;
    ASSERT_TRUE(first);
    const std::vector<glm::vec3> cp = first->GetComponent<ClothFall>()->controlPointList;
    ASSERT_EQ(cp.size(), 4u);
    // Its Start runs on the next frame; 4 s later it has landed and is removed.
    glm::vec3 last{0.0f};
    int framesInFlight = 0;
    while (framesInFlight < 300) {
        world.Step(kExactFrame);
        if (!first) break;
        ++framesInFlight;
        last = first->transform.GetPosition();
        EXPECT_EQ(spawner->fallObject.Get(), first.Get()) << "one garment at a time";
        if (framesInFlight == 128) {
            // Half-way through the flight time, half-way along the curve.
            glm::vec3 mid = ClothFall::GetPoint(cp[0], cp[1], cp[2], cp[3], 0.5f);
            EXPECT_NEAR(glm::distance(last, mid), 0.0f, 1e-4f);
        }
    }
    // At exactly 4 s it is still there, on the landing point; the next frame removes it.
    EXPECT_EQ(framesInFlight, 256);
    EXPECT_NEAR(glm::distance(last, cp[3]), 0.0f, 1e-5f) << "it lands on the landing point";
    EXPECT_EQ(cp[3].y, 0.0f) << "on the ground line";
    world.Step(kExactFrame);
    EXPECT_TRUE(spawner->fallObject) << "the next one follows";
}

TEST_F(FallingLaundry, GarmentTurnsByItsDrawnTurnDuringTheFlight) {
    Build(-8.0f, {0, 0, 30});
    // Two possible turns about z: a quarter turn one way, half a turn the other.
    spawner->clothObjectList = {[](engine::Transform* parent) {
        GameObject* o = engine::CreateGameObject("garment", parent);
        o->SetActive(false);
        o->transform.SetLocalEulerAngles({0, 0, 30});
        o->AddComponent<ClothFall>()->randomRotationList = {{0, 0, 90}, {0, 0, -120}};
        return o;
    }};
    std::set<float> turns;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::Seed(seed);
        spawner->gameObject().SetActive(true);
        world.Step(kFrame);
        engine::Ref<GameObject> g = spawner->fallObject;
        ASSERT_TRUE(g);
        spawner->gameObject().SetActive(false);
        world.Step(kFrame);  // its first frame of flight
        const float turn = g->GetComponent<ClothFall>()->randomRotation.z;
        ASSERT_TRUE(turn == 90.0f || turn == -120.0f) << turn;
        turns.insert(turn);
        auto angleZ = [&] {
            float z = g->transform.GetLocalEulerAngles().z;
            return z > 180.0f ? z - 360.0f : z;
        };
        for (int i = 1; i < 120; ++i) world.Step(kFrame);  // 2 s of 4
        ASSERT_TRUE(g);
        EXPECT_NEAR(angleZ(), 30.0f + turn * 0.5f, 0.05f) << "half the turn half-way";
        float last = 0.0f;
        while (g) {
            last = angleZ();
            world.Step(kFrame);
        }
        float end = 30.0f + turn;
        EXPECT_NEAR(last, end > 180.0f ? end - 360.0f : end, 0.05f) << "the whole turn at the end";
    }
    EXPECT_EQ(turns, (std::set<float>{90.0f, -120.0f})) << "either turn can be drawn";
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
