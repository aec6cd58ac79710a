#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"

namespace {

using engine::World;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldAndLocalConversionsRoundTrip) {
    World world;
    auto* parent = world.CreateGameObject("p");
    parent->transform.localPosition = {1, 2, 3};
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    parent->transform.localScale = {2, 2, 2};
    auto* child = world.CreateGameObject("c", &parent->transform);
    child->transform.localPosition = {0, 0, 1};
    // Turning 90 degrees about Y points local +Z at world +X.
    ExpectNear(child->transform.GetPosition(), {3, 2, 3});
    ExpectNear(parent->transform.InverseTransformPoint(child->transform.GetPosition()), {0, 0, 1});
    child->transform.SetPosition({5, 5, 5});
    ExpectNear(child->transform.GetPosition(), {5, 5, 5});
}

TEST(TransformTest, EulerDegreesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        ExpectNear(back, e, 1e-2f);
    }
}

TEST(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    World world;
    auto* a = world.CreateGameObject("a");
    a->transform.localPosition = {10, 0, 0};
    auto* b = world.CreateGameObject("b");
    b->transform.localPosition = {1, 0, 0};
    b->transform.SetParent(&a->transform, true);
    ExpectNear(b->transform.GetPosition(), {1, 0, 0});
    ExpectNear(b->transform.localPosition, {-9, 0, 0});
    b->transform.SetParent(nullptr);
    b->transform.SetParent(&a->transform, false);
    ExpectNear(b->transform.GetPosition(), {11, 0, 0});  // local (1,0,0) kept under a
    EXPECT_EQ(a->transform.ChildCount(), 1);
    EXPECT_EQ(a->transform.Find("b"), &b->transform);
}

TEST(TransformTest, SiblingOrder) {
    World world;
    auto* p = world.CreateGameObject("p");
    for (const char* n : {"x", "y", "z"}) world.CreateGameObject(n, &p->transform);
    p->transform.GetChild(2)->SetAsFirstSibling();
    p->transform.GetChild(1)->SetSiblingIndex(2);
    std::string order;
    for (int i = 0; i < p->transform.ChildCount(); ++i)
        order += p->transform.GetChild(i)->gameObject().name;
    EXPECT_EQ(order, "zyx");
}

TEST(TransformTest, ParentingUnderADeactivatedObjectDeactivates) {
    World world;
    auto* off = world.CreateGameObject("off");
    off->SetActive(false);
    auto* o = world.CreateGameObject("o");
    o->transform.SetParent(&off->transform);
    EXPECT_FALSE(o->ActiveInHierarchy());
    o->transform.SetParent(nullptr);
    EXPECT_TRUE(o->ActiveInHierarchy());
}

}  // namespace
