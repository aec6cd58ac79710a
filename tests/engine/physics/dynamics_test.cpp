// Rigid bodies: forces, mass, gravity, kinematic motion, transform syncing,
// the fixed step and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using DynamicsTest = PhysicsTest;

TEST_F(DynamicsTest, ForceActsOverOneStepAndImpulseAtOnce) {
    auto body = [&](const std::string& name, float x) {
        auto* o = Make(name, {x, 0, 0});
        Sphere(o, 0.1f);
        auto* r = Body(o, false);
        r->mass = 2.0f;
        r->angularDrag = 0;
        return r;
    };
    Rigidbody* pushed = body("Pushed", 0);
    Rigidbody* kicked = body("Kicked", 5);
    Rigidbody* accelerated = body("Accelerated", 10);
    Rigidbody* changed = body("Changed", 15);
    pushed->AddForce({0, -2, 0});
    kicked->AddForce({0, -2, 0}, ForceMode::Impulse);
    accelerated->AddForce({0, -2, 0}, ForceMode::Acceleration);
    changed->AddForce({0, -2, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(kicked->GetVelocity(), glm::vec3(0.0f));  // nothing happens before the step

    Steps(1);
    const float dt = world.time.fixedDeltaTime;
    EXPECT_NEAR(pushed->GetVelocity().y, -2.0f / 2.0f * dt, 1e-6f);
    EXPECT_NEAR(kicked->GetVelocity().y, -2.0f / 2.0f, 1e-6f);
    EXPECT_NEAR(accelerated->GetVelocity().y, -2.0f * dt, 1e-6f);
    EXPECT_NEAR(changed->GetVelocity().y, -2.0f, 1e-6f);
    EXPECT_NEAR(kicked->transform().GetPosition().y, -1.0f * dt, 1e-6f);

    // One-off: the next step keeps the velocity (no gravity, no drag).
    Steps(1);
    EXPECT_NEAR(pushed->GetVelocity().y, -dt, 1e-6f);
    EXPECT_NEAR(kicked->GetVelocity().y, -1.0f, 1e-6f);

    // Mass set at run time: the same impulse moves a lighter body faster.
    kicked->mass = 0.5f;
    kicked->AddForce({2, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(kicked->GetVelocity().x, 4.0f, 1e-5f);
}

// Boxes given the same push along a flat floor: a slippery one slides far,
// a rough one stops soon; the pair grips with the product of both values.
TEST_F(DynamicsTest, FrictionDecidesHowFarABodySlides) {
    auto* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {100, 1, 10})->friction = 1.0f;
    auto slide = [&](const std::string& name, float z, float friction) {
        auto* o = Make(name, {0, 0.25f, z});
        Box(o, {0.5f, 0.5f, 0.5f})->friction = friction;
        auto* r = Body(o);
        r->freezeRotation = true;
        r->SetVelocity({4, 0, 0});
        return o;
    };
    auto* ice = slide("Ice", -2, 0.02f);
    auto* rubber = slide("Rubber", 2, 1.0f);
    Steps(150);
    EXPECT_GT(ice->transform.GetPosition().x, 6.0f);
    EXPECT_LT(rubber->transform.GetPosition().x, 1.5f);
}

TEST_F(DynamicsTest, GravityCanBeSwitchedOffAndBackOn) {
    auto* o = Make("Hanger", {0, 1.2f, 0});
    Sphere(o, 0.1f);
    auto* r = Body(o, false);
    Steps(25);
    EXPECT_FLOAT_EQ(o->transform.GetPosition().y, 1.2f);
    r->useGravity = true;
    Steps(25);
    // Half a second of free fall, stepped semi-implicitly.
    const float dt = world.time.fixedDeltaTime;
    float expected = 1.2f - 9.81f * dt * dt * 25 * 26 / 2;
    EXPECT_NEAR(o->transform.GetPosition().y, expected, 1e-3f);
    EXPECT_NEAR(r->GetVelocity().y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(DynamicsTest, TransformsSyncBothWays) {
    auto* o = Make("Ball", {0, 5, 0});
    Sphere(o, 0.2f);
    auto* r = Body(o, false);
    r->SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(o->transform.GetPosition().x, 0.2f, 1e-5f);
    // Placed by game code: it continues from there with its velocity.
    o->transform.localPosition = {-4, 5, 0};
    Steps(10);
    EXPECT_NEAR(o->transform.GetPosition().x, -3.8f, 1e-5f);
    EXPECT_NEAR(r->GetVelocity().x, 1.0f, 1e-5f);

    // Under a moved parent, the world position is what the body follows.
    auto* root = Make("Root", {100, 0, 0});
    auto* child = world.CreateGameObject("Child", &root->transform);
    child->transform.localPosition = {0, 5, 0};
    Sphere(child, 0.2f);
    auto* cr = Body(child, false);
    cr->SetVelocity({0, 0, 1});
    Steps(10);
    EXPECT_NEAR(child->transform.GetPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(child->transform.GetPosition().z, 0.2f, 1e-5f);
    EXPECT_NEAR(child->transform.localPosition.z, 0.2f, 1e-5f);
}

TEST_F(DynamicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    auto* pusher = Make("Pusher", {-2, 0, 0});
    Box(pusher, {1, 1, 1});
    auto* pr = Body(pusher, false);
    pr->isKinematic = true;
    auto* ball = Make("Ball", {0, 0, 0});
    Sphere(ball, 0.25f);
    auto* br = Body(ball, false);

    for (int i = 0; i < 30; ++i) {
        pusher->transform.localPosition.x += 0.1f;  // 5 per second
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform.GetPosition().x, 1.0f, 1e-4f);  // nothing moved it back
    EXPECT_GT(ball->transform.GetPosition().x, 1.5f);             // pushed ahead of it
    EXPECT_GT(br->GetVelocity().x, 1.0f);

    // Switched to simulated at run time: it keeps still (no gravity) until hit.
    pr->isKinematic = false;
    Steps(2);
    EXPECT_NEAR(pusher->transform.GetPosition().x, 1.0f, 1e-3f);
}

TEST_F(DynamicsTest, FixedStepIsIndependentOfTheFrameRate) {
    auto fall = [](double frame, int frames) {
        World w;
        auto* o = w.CreateGameObject("Ball");
        o->transform.localPosition = {0, 10, 0};
        o->AddComponent<SphereCollider>();
        o->AddComponent<Rigidbody>();
        for (int i = 0; i < frames; ++i) w.Step(frame);
        return o->transform.GetPosition();
    };
    // One second either way: 50 physics steps.
    glm::vec3 at60 = fall(1.0 / 60.0, 60);
    glm::vec3 at50 = fall(1.0 / 50.0, 50);
    glm::vec3 at30 = fall(1.0 / 30.0, 30);
    EXPECT_EQ(at60, at50);
    EXPECT_EQ(at30, at50);
    EXPECT_LT(at50.y, 6.0f);
}

// A pile of bodies knocking into each other gives identical results when the
// same scene is built again.
TEST_F(DynamicsTest, SameSceneSameResult) {
    auto run = []() {
        World w;
        auto* floor = w.CreateGameObject("Floor");
        floor->transform.localPosition = {0, -0.5f, 0};
        floor->AddComponent<BoxCollider>()->size = {4, 1, 4};
        std::vector<GameObject*> balls;
        for (int i = 0; i < 30; ++i) {
            auto* b = w.CreateGameObject("Ball");
            b->transform.localPosition = {0.05f * (i % 5), 0.5f + 0.25f * i, 0.03f * (i % 3)};
            b->AddComponent<SphereCollider>()->radius = 0.1f;
            b->AddComponent<Rigidbody>();
            balls.push_back(b);
        }
        for (int i = 0; i < 120; ++i) w.Step(1.0 / 60.0);
        std::vector<glm::vec3> out;
        for (auto* b : balls) out.push_back(b->transform.GetPosition());
        return out;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // They did spread out over the floor rather than stay stacked.
    float spread = 0;
    for (auto& p : first) spread = std::max(spread, std::abs(p.x) + std::abs(p.z));
    EXPECT_GT(spread, 0.3f);
}

// A pile four deep (the detergent tub's case): with stiff contacts a few
// balls near the bottom keep popping, which holds the whole pile awake; the
// contacts' slight give lets it settle and sleep.
TEST_F(DynamicsTest, ADeepPileSettlesAndSleeps) {
    const float inner = 1.6f, h = 1.0f, t = 0.2f;
    Box(Make("Floor", {0, -t / 2, 0}), {inner + 2 * t, t, inner + 2 * t});
    Box(Make("Left", {-(inner + t) / 2, h / 2, 0}), {t, h, inner});
    Box(Make("Right", {(inner + t) / 2, h / 2, 0}), {t, h, inner});
    Box(Make("Back", {0, h / 2, (inner + t) / 2}), {inner + 2 * t, h, t});
    Box(Make("Front", {0, h / 2, -(inner + t) / 2}), {inner + 2 * t, h, t});
    for (int k = 0; k < 196; ++k) {
        int i = k % 7, j = (k / 7) % 7, layer = k / 49;
        float shift = (layer % 2) * 0.1f;
        auto* ball = Make("Ball", {(i - 3) * 0.21f + shift, 0.3f + layer * 0.25f,
                                   (j - 3) * 0.21f + shift * 0.5f});
        Sphere(ball, 0.1f);
        Body(ball);
    }
    // When the last ball of a pile comes to rest is chaotic: this one took 13 s
    // with the C library's trigonometry and takes 51 s with the game's own
    // (a unit in the last place apart), and a ball shifted by 0.0001 may take
    // longer than a minute either way. A minute is the budget.
    Steps(50 * 60);
    EXPECT_EQ(Physics().GetStats().awakeBodies, 0);
}

TEST_F(DynamicsTest, RestingBodiesFallAsleepAndWakeWhenDisturbed) {
    auto* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    auto* o = Make("Ball", {0, 0.1f, 0});
    Sphere(o, 0.1f);
    auto* r = Body(o);
    Steps(200);
    EXPECT_TRUE(r->IsSleeping());
    EXPECT_EQ(Physics().GetStats().awakeBodies, 0);
    r->AddForce({0, 3, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_FALSE(r->IsSleeping());
    EXPECT_GT(o->transform.GetPosition().y, 0.12f);
}

// Bodies that settle on their own: a pile in a box whose top ball is kicked
// again and again. Whole-pile sleeping never comes (the kicked ball is in the
// pile's island); settling rests everything the kicks don't reach.
class SettlingTest : public PhysicsTest {
  protected:
    std::vector<Rigidbody*> pile;
    Rigidbody* kicked = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        const float inner = 1.0f, h = 1.0f, t = 0.2f;
        Box(Make("Floor", {0, -t / 2, 0}), {inner + 2 * t, t, inner + 2 * t});
        Box(Make("Left", {-(inner + t) / 2, h / 2, 0}), {t, h, inner});
        Box(Make("Right", {(inner + t) / 2, h / 2, 0}), {t, h, inner});
        Box(Make("Back", {0, h / 2, (inner + t) / 2}), {inner + 2 * t, h, t});
        Box(Make("Front", {0, h / 2, -(inner + t) / 2}), {inner + 2 * t, h, t});
        for (int k = 0; k < 50; ++k) {
            int i = k % 5, j = (k / 5) % 5, layer = k / 25;
            auto* ball = Make("Ball", {(i - 2) * 0.2f, 0.1f + layer * 0.2f, (j - 2) * 0.2f});
            Sphere(ball, 0.099f);
            pile.push_back(Settling(Body(ball)));
        }
        auto* top = Make("Top", {0, 0.55f, 0});
        Sphere(top, 0.099f);
        kicked = Settling(Body(top));
    }
    static Rigidbody* Settling(Rigidbody* r) {
        r->sleepThreshold = 0.5f;
        r->settleSpeed = 0.05f;
        r->settleTime = 0.5f;
        return r;
    }
    // Steps while the top ball is kicked up every half second.
    void StepsKicking(int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 25 == 0) kicked->AddForce({0, 1.5f, 0}, ForceMode::VelocityChange);
            Steps(1);
        }
    }
    int Settled() const {
        int n = 0;
        for (Rigidbody* r : pile) n += r->IsSleeping();
        return n;
    }
};

TEST_F(SettlingTest, APileRestsUnderABodyThatKeepsMoving) {
    StepsKicking(50 * 4);
    EXPECT_FALSE(kicked->IsSleeping());
    EXPECT_GE(Settled(), 40);
    EXPECT_LE(Physics().GetStats().awakeBodies, 10);
    // Settled balls hold still: none has sunk into another or left the box.
    for (Rigidbody* r : pile) {
        glm::vec3 p = r->transform().GetPosition();
        EXPECT_GT(p.y, 0.09f);
        EXPECT_LT(std::abs(p.x), 0.5f);
    }
}

TEST_F(SettlingTest, ABodyLandingFastOrAPushWakesASettledOne) {
    StepsKicking(50 * 4);
    // The ball under a drop point, settled.
    Rigidbody* under = nullptr;
    for (Rigidbody* r : pile)
        if (r->IsSleeping() &&
            (!under || r->transform().GetPosition().y > under->transform().GetPosition().y))
            under = r;
    ASSERT_NE(under, nullptr);
    const glm::vec3 at = under->transform().GetPosition();
    auto* drop = Make("Drop", at + glm::vec3(0, 0.6f, 0));
    Sphere(drop, 0.099f);
    Body(drop);
    bool woke = false;
    for (int i = 0; i < 25 && !woke; ++i) {
        Steps(1);
        woke = !under->IsSleeping();
    }
    EXPECT_TRUE(woke);
    // Woken, it moves again: the dropped ball pushes it down or aside.
    Steps(3);
    EXPECT_GT(glm::length(under->transform().GetPosition() - at), 1e-4f);

    // Game code's push reaches a settled body at once.
    StepsKicking(50 * 2);
    Rigidbody* pushed = nullptr;
    for (Rigidbody* r : pile)
        if (r->IsSleeping()) pushed = r;
    ASSERT_NE(pushed, nullptr);
    const glm::vec3 from = pushed->transform().GetPosition();
    pushed->AddForce({0, 2, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_FALSE(pushed->IsSleeping());
    EXPECT_GT(pushed->transform().GetPosition().y, from.y + 0.01f);
}

TEST_F(DynamicsTest, DisabledBodyKeepsItsVelocityForLater) {
    auto* o = Make("Ball", {0, 0, 0});
    Sphere(o, 0.1f);
    auto* r = Body(o, false);
    r->SetVelocity({0, 0, 2});
    Steps(1);
    o->SetActive(false);
    Steps(5);
    EXPECT_EQ(r->GetVelocity(), glm::vec3(0, 0, 2));
    float z = o->transform.GetPosition().z;
    o->SetActive(true);
    Steps(1);
    EXPECT_NEAR(o->transform.GetPosition().z, z + 0.04f, 1e-5f);
}

TEST_F(DynamicsTest, LayerNamesAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2},
                   Case{"Water", 4}, Case{"UI", 5}, Case{"Detergent1", 8}, Case{"Detergent2", 9},
                   Case{"Detergent3", 10}, Case{"MixedDetergent", 11}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask({"Detergent1", "MixedDetergent", "Nope"}), (1 << 8) | (1 << 11));
    EXPECT_EQ(Physics::DEFAULT_RAYCAST_LAYERS & (1 << 2), 0);
}

}  // namespace

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// Records which of its own colliders each contact named.
struct PartLog : Component {
    std::vector<Collider*> own;
    void OnCollisionEnter(const Collision& c) override {
        for (auto& p : c.contacts) own.push_back(p.thisCollider);
    }
};

using BodyShapeTest = PhysicsTest;

TEST_F(BodyShapeTest, BodyOfSeveralCollidersReportsThePartThatTouched) {
    auto* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    // A lopsided body: a heavy-looking ball low on the left, a small box high
    // on the right. It lands on the ball first.
    auto* body = Make("Body", {0, 1, 0});
    auto* ball = Sphere(body, 0.3f);
    ball->center = {-0.5f, 0, 0};
    auto* box = Box(body, {0.2f, 0.2f, 0.2f});
    box->center = {0.5f, 0.5f, 0};
    Body(body);
    auto* log = body->AddComponent<PartLog>();
    Steps(40);
    ASSERT_FALSE(log->own.empty());
    EXPECT_EQ(log->own.front(), ball);

    // Rays name the part they hit.
    RaycastHit hit;
    glm::vec3 boxAt = body->transform.TransformPoint(box->center);
    ASSERT_TRUE(Physics::Raycast(boxAt + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
}

TEST_F(BodyShapeTest, EditedColliderFieldsTakeEffect) {
    auto* o = Make("Ball", {0, 0, 0});
    auto* s = Sphere(o, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    s->radius = 1.0f;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    o->transform.localScale = glm::vec3(2.0f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    // Turned into a trigger: ignored by queries that ignore triggers.
    s->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Physics::ALL_LAYERS,
                                  QueryTriggerInteraction::Ignore));
    // Disabled: gone.
    s->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(BodyShapeTest, ShapesThatCannotBeSimulatedAreReported) {
    LogCapture log;
    // A concave mesh on a simulated body makes it follow its transform instead.
    auto* cloth = Make("Cloth", {0, 2, 0});
    CollisionMesh m;
    m.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    m.indices = {0, 2, 1, 0, 3, 2};
    Add<MeshCollider>(cloth)->SetMesh(m);
    Body(cloth);
    // A solid collider on a child of a body does not join its collisions.
    auto* parent = Make("Parent", {5, 0, 0});
    Body(parent, false);
    auto* child = world.CreateGameObject("Arm", &parent->transform);
    Box(child, {1, 1, 1});
    Steps(10);
    EXPECT_TRUE(log.Contains(LogType::Warning, "non-convex MeshCollider on 'Cloth'"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "collider on 'Arm'"));
    EXPECT_FLOAT_EQ(cloth->transform.GetPosition().y, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 0.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, cloth);
    // A convex mesh is simulated.
    auto* rock = Make("Rock", {-5, 2, 0});
    auto* hull = Add<MeshCollider>(rock);
    hull->SetMesh(m);
    hull->convex = true;
    Body(rock);
    Steps(10);
    EXPECT_LT(rock->transform.GetPosition().y, 1.9f);
}

}  // namespace
