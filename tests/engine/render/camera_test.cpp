/*
 * Checks how the main camera is found and how a Camera turns world points into screen points and
 * back. The fixture builds a world with a 540 by 960 screen and one tagged camera, which the tests
 * then move, turn or disable. A screen point holds pixels in x and y and depth in z. No test steps
 * the world, so results must follow the transform and screen size as they stand at the call.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

namespace {

using engine::Camera;
using engine::World;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        world.screen.width = 540;
        world.screen.height = 960;
        auto* o = world.CreateGameObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
    }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = world.CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    // The other camera is enabled but not yet tagged, so there is no main camera.
    EXPECT_EQ(Camera::Main(), nullptr);
    other->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), other);
    other->gameObject().SetActive(false);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), cam);
}

TEST_F(CameraTest, ForwardIsPlusZAndScreenOriginIsBottomLeft) {
    cam->transform().localPosition = {0, 1, -10};
    glm::vec3 centre = cam->WorldToScreenPoint({0, 1, 0});
    ExpectNear(centre, {270, 480, 10});
    // Up and right in the world are up and right on the screen.
    EXPECT_GT(cam->WorldToScreenPoint({0, 2, 0}).y, 480);
    EXPECT_GT(cam->WorldToScreenPoint({1, 1, 0}).x, 270);
    // The top edge of the view at distance d is d·tan(fov/2) above the axis.
    float half = 10 * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, 1 + half, 0}), {270, 960, 10});
}

TEST_F(CameraTest, ScreenAndWorldConversionsRoundTrip) {
    struct Case {
        glm::vec3 position;
        glm::vec3 euler;
        bool ortho;
        engine::Rect rect;
    };
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {{3, 8, -6}, {35, -20, 5}, false, {0, 0, 1, 1}},
        {{-2, 4, 1}, {90, 0, 0}, false, {0.25f, 0.1f, 0.5f, 0.8f}},
        {{1, 2, -5}, {10, 30, 0}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        cam->transform().localPosition = c.position;
        cam->transform().SetLocalEulerAngles(c.euler);
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        // In the third case the viewport spans x 135 to 405 and y 96 to 864, so the first and last
        // points also test conversion outside it.
        for (glm::vec3 screen :
             {glm::vec3(10, 20, 10), glm::vec3(270, 480, 3.5f), glm::vec3(530, 950, 42)}) {
            glm::vec3 world = cam->ScreenToWorldPoint(screen);
            // The allowed error grows with depth, as rounding does: 0.007 at depth 3.5 and 0.084
            // at 42.
            ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
            // A ray through the screen point passes through the world point.
            engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            // Projects the point onto the ray. If it lay off the ray, GetPoint would return a
            // different place and the comparison would fail.
            glm::vec3 toPoint = world - ray.origin;
            float along = glm::dot(toPoint, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, screen.z));
            EXPECT_GT(along, 0);
        }
    }
}

TEST_F(CameraTest, DepthIsDistanceAlongTheViewAxis) {
    cam->transform().localPosition = {0, 0, 0};
    cam->transform().SetLocalEulerAngles({0, 90, 0});  // looking along +X
    glm::vec3 p = cam->ScreenToWorldPoint({270, 480, 10});
    ExpectNear(p, {10, 0, 0});
    // The straight distance to this point is about 10.6, so a result of 10 shows that z ignores
    // the sideways offset.
    EXPECT_NEAR(cam->WorldToScreenPoint({10, 3, 2}).z, 10, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    // The screen changes after the camera was made, so a stored aspect would fail here.
    world.screen.width = 1080;
    world.screen.height = 2340;  // 9:19.5
    EXPECT_NEAR(cam->Aspect(), 1080.0f / 2340.0f, 1e-6f);
    glm::vec3 corner = cam->ScreenToWorldPoint({1080, 2340, 10});
    EXPECT_NEAR(cam->WorldToScreenPoint(corner).x, 1080, 1e-2f);
}

}  // namespace
