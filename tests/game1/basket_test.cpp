#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game1/basket_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BasketTest : ::testing::Test {
    engine::World world;
    BasketController* basket = nullptr;
    engine::GameObject* pile = nullptr;
    engine::GameObject* visual = nullptr;

    void SetUp() override {
        auto* cam = world.CreateGameObject("cam");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 1, -10};
        cam->AddComponent<engine::Camera>();
        auto* area = world.CreateGameObject("area");
        area->transform.localScale = {4, 1, 1};
        auto* o = world.CreateGameObject("basket");
        visual = world.CreateGameObject("visual", &o->transform);
        pile = world.CreateGameObject("pile", &o->transform);
        auto* zone = o->AddComponent<engine::BoxCollider>();
        zone->isTrigger = true;
        basket = o->AddComponent<BasketController>();
        basket->dragArea = area;
        basket->root = visual;
        basket->towelInBasket = pile;
        world.Step(kFrame);
    }
    float Tilt() const {
        float y = visual->transform.GetLocalEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    void Catch() {
        auto* g = world.CreateGameObject("garment");
        g->transform.localPosition = {basket->transform().GetPosition().x, 0, 0};
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        world.Step(kFrame);
        world.Step(kFrame);
    }
};

TEST_F(BasketTest, CatchesGrowThePileUpToItsLimit) {
    basket->clearClothNum = 4;
    EXPECT_FALSE(pile->ActiveSelf());
    for (float expected : {1.0f, 2.0f, 3.0f, 4.0f, 4.0f}) {
        Catch();
        EXPECT_TRUE(pile->ActiveSelf());
        EXPECT_FLOAT_EQ(pile->transform.localScale.y, expected);
    }
    EXPECT_EQ(basket->GetClothNum(), 5);
}

TEST_F(BasketTest, CaughtGarmentDisappears) {
    auto* g = world.CreateGameObject("garment");
    g->AddComponent<engine::Rigidbody>()->isKinematic = true;
    g->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    engine::Ref<engine::GameObject> ref = g;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(basket->GetClothNum(), 1);
}

TEST_F(BasketTest, DragMovesWithinTheBandAndTiltsThenSettles) {
    glm::vec2 p{270, 200};
    engine::ScriptedPointer::Press(p);
    world.Step(kFrame);
    for (int i = 0; i < 20; ++i) {
        p.x += 6;
        engine::ScriptedPointer::MoveTo(p);
        world.Step(kFrame);
    }
    EXPECT_GT(basket->transform().GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Tilt(), -15.0f) << "moving right tilts towards negative angles";
    // Far past the band's right edge: the basket stops at x = 2.
    p.x += 2000;
    engine::ScriptedPointer::MoveTo(p);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(basket->transform().GetPosition().x, 2.0f);
    float before = basket->angleY;
    engine::ScriptedPointer::Release(p);
    world.Step(kFrame);
    for (int n = 1; n <= 3; ++n) {
        world.Step(kFrame);
        EXPECT_NEAR(basket->angleY, before * std::pow(0.8f, n + 1), 1e-3f);
    }
}

TEST_F(BasketTest, PressDuringADragChangesNothing) {
    // A drag under way: the basket has moved and leans.
    glm::vec2 p{270, 200};
    engine::ScriptedPointer::Press(p);
    world.Step(kFrame);
    for (int i = 0; i < 5; ++i) {
        p.x += 6;
        engine::ScriptedPointer::MoveTo(p);
        world.Step(kFrame);
    }
    const glm::vec3 pos = basket->transform().GetPosition();
    const float angle = basket->angleY;
    const glm::vec3 lastPointer = basket->mousePosition;
    ASSERT_NE(angle, 0.0f);
    // The finger has moved on when a second press is reported mid-drag (the
    // pointer layer itself never reports one, so the frame is set by hand).
    world.input.position = p + glm::vec2(40, 0);
    world.input.down = true;
    world.input.held = true;
    basket->Update();
    EXPECT_EQ(basket->transform().GetPosition(), pos);
    EXPECT_EQ(basket->angleY, angle);
    EXPECT_EQ(Tilt(), angle);
    EXPECT_EQ(basket->mousePosition, lastPointer) << "the drag still measures from its last frame";
    EXPECT_TRUE(basket->isDrag);
}

}  // namespace
