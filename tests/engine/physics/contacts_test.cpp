// Contact callbacks: triggers, collisions, run-time layer changes and what
// happens to contacts when objects go away.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

using ContactTest = PhysicsTest;

// A zone entered by three kinds of movers: a simulated body, a collider moved
// by its transform (a garment flown by code into a basket), and a trigger on a
// body (a hanger) flying into a plain collider.
TEST_F(ContactTest, TriggerEnteredOncePerEntryForEveryKindOfMover) {
    enum class Mover { SimulatedBody, MovedCollider, TriggerOnBody };
    for (Mover kind : {Mover::SimulatedBody, Mover::MovedCollider, Mover::TriggerOnBody}) {
        SCOPED_TRACE(static_cast<int>(kind));
        World w;
        auto* zone = w.CreateGameObject("Zone");
        auto* zoneLog = zone->AddComponent<ContactLog>();
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->isTrigger = kind != Mover::TriggerOnBody;

        auto* mover = w.CreateGameObject("Mover");
        mover->transform.localPosition = {-3, 0, 0};
        auto* moverLog = mover->AddComponent<ContactLog>();
        auto* ball = mover->AddComponent<SphereCollider>();
        ball->radius = 0.25f;
        Rigidbody* body = nullptr;
        if (kind != Mover::MovedCollider) {
            body = mover->AddComponent<Rigidbody>();
            body->useGravity = false;
            body->SetVelocity({5, 0, 0});  // 0.1 per step
        }
        ball->isTrigger = kind == Mover::TriggerOnBody;

        auto advance = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                if (kind == Mover::MovedCollider) mover->transform.localPosition.x += 0.1f;
                w.Step(w.time.fixedDeltaTime);
            }
        };
        advance(20);  // x from -3 to -1: still outside (the zone reaches x = -0.5 - 0.25)
        EXPECT_TRUE(zoneLog->triggers.empty());
        advance(10);  // through the zone's centre
        ASSERT_EQ(zoneLog->TriggersWith("Mover"), 1);
        EXPECT_EQ(moverLog->TriggersWith("Zone"), 1);
        EXPECT_TRUE(zoneLog->collisions.empty() && moverLog->collisions.empty());
        EXPECT_EQ(zoneLog->triggers[0].otherHasBody, body != nullptr);

        // Out and back in: a second entry.
        advance(20);
        if (body) body->SetVelocity({-5, 0, 0});
        if (kind == Mover::MovedCollider) mover->transform.localPosition.x -= 4.0f;
        advance(1);
        if (kind == Mover::MovedCollider) mover->transform.localPosition.x = 0.0f;
        advance(kind == Mover::MovedCollider ? 1 : 20);
        EXPECT_EQ(zoneLog->TriggersWith("Mover"), 2);
        EXPECT_EQ(moverLog->TriggersWith("Zone"), 2);
    }
}

// Detergent particles: a fresh one only mixes with liquid already mixed; it
// then takes the mixed layer and tag itself, so mixing spreads by contact.
struct MixOnContact : Component {
    bool mixed = false;
    std::string mixedBy;
    void OnCollisionEnter(const Collision& c) override {
        if (mixed || c.gameObject->tag != "MixedDetergent") return;
        mixed = true;
        mixedBy = c.gameObject->name;
        gameObject().tag = "MixedDetergent";
        gameObject().SetLayer(LayerMask::NameToLayer("MixedDetergent"));
    }
};

TEST_F(ContactTest, CollisionWithTaggedBodyAfterLayerChangeAtRunTime) {
    const int fresh = LayerMask::NameToLayer("Detergent1");
    const int mixedLayer = LayerMask::NameToLayer("MixedDetergent");
    // Fresh particles pass through each other; everything touches mixed liquid.
    Physics::IgnoreLayerCollision(fresh, fresh, true);

    auto* water = Make("Water", {0, 0, 0});
    water->tag = "MixedDetergent";
    water->SetLayer(mixedLayer);
    Box(water, {4, 1, 4});

    auto particle = [&](const std::string& name, float height) {
        auto* p = Make(name, {0, height, 0});
        p->SetLayer(fresh);
        Sphere(p, 0.1f);
        Body(p)->sleepThreshold = 0;  // keep it honest: no resting shortcut
        return p->AddComponent<MixOnContact>();
    };
    auto* low = particle("Low", 1.0f);
    auto* high = particle("High", 1.3f);
    auto* highLog = high->gameObject().AddComponent<ContactLog>();

    // The low one lands on the water first and mixes.
    Steps(20);
    EXPECT_TRUE(low->mixed);
    EXPECT_EQ(low->mixedBy, "Water");
    EXPECT_EQ(low->gameObject().GetLayer(), mixedLayer);
    // The high one then lands on the low one (now mixed liquid) instead of
    // passing through it, and is told the other's tag and layer.
    Steps(15);
    EXPECT_TRUE(high->mixed);
    EXPECT_EQ(high->mixedBy, "Low");
    ASSERT_EQ(highLog->CollisionsWith("Low"), 1);
    for (auto& e : highLog->collisions)
        if (e.other == "Low") {
            EXPECT_EQ(e.otherTag, "MixedDetergent");
            EXPECT_EQ(e.otherLayer, mixedLayer);
            EXPECT_TRUE(e.otherHasBody);
            EXPECT_GT(e.normal.y, 0.9f);  // pushes the high one up
        }
    EXPECT_GT(high->transform().GetPosition().y, low->transform().GetPosition().y + 0.15f);
}

TEST_F(ContactTest, LayerChangeStartsAndEndsContactFromTheNextStep) {
    const int a = LayerMask::DETERGENT1, b = LayerMask::DETERGENT2;
    Physics::IgnoreLayerCollision(a, b, true);
    auto* ground = Make("Ground", {0, 0, 0});
    ground->SetLayer(b);
    Box(ground, {10, 1, 10});
    auto* log = ground->AddComponent<ContactLog>();
    auto* ball = Make("Ball", {0, 0.4f, 0});  // already sunk into the ground
    ball->SetLayer(a);
    Sphere(ball, 0.2f);
    Body(ball);

    Steps(3);
    EXPECT_TRUE(log->collisions.empty());
    ball->SetLayer(LayerMask::DEFAULT);
    Steps(1);
    EXPECT_EQ(log->CollisionsWith("Ball"), 1);
    Steps(3);
    EXPECT_EQ(log->CollisionsWith("Ball"), 1);  // still touching: no repeat
    // Back to an ignored layer ends the contact; returning starts a new one.
    ball->SetLayer(a);
    ball->transform.localPosition = {0, 0.4f, 0};
    Steps(2);
    ball->SetLayer(LayerMask::DEFAULT);
    ball->transform.localPosition = {0, 0.4f, 0};
    Steps(1);
    EXPECT_EQ(log->CollisionsWith("Ball"), 2);
}

// Destroys its own object at the first trigger it hears; counts into storage
// that outlives it.
struct DestroyOnTrigger : Component {
    int* heard = nullptr;
    void OnTriggerEnter(Collider&) override {
        ++*heard;
        Destroy(&gameObject());
    }
};

// Counts entries of movers (not of the other zone) into storage that
// outlives the component.
struct Tally : Component {
    int* count = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().name.rfind("Zone", 0) != 0) ++*count;
    }
};

TEST_F(ContactTest, NoCallbackAfterDestructionOrDeactivation) {
    // Two zones overlap the same particle in the same step; the first
    // callback that reaches the particle destroys it, and no later pair
    // involving it is delivered.
    auto* zoneA = Make("ZoneA", {0, 0, 0});
    auto* logA = zoneA->AddComponent<ContactLog>();
    Box(zoneA, {1, 1, 1}, true);
    auto* zoneB = Make("ZoneB", {0, 0, 0});
    int heardByB = 0;
    zoneB->AddComponent<Tally>()->count = &heardByB;
    Box(zoneB, {1, 1, 1}, true);

    auto* particle = Make("Particle", {0, 0, 0});
    Sphere(particle, 0.1f);
    Body(particle, false);
    int heardByParticle = 0;
    particle->AddComponent<DestroyOnTrigger>()->heard = &heardByParticle;
    Ref<GameObject> particleRef(particle);

    Steps(1);
    EXPECT_EQ(heardByParticle, 1);
    EXPECT_LE(logA->TriggersWith("Particle") + heardByB, 1);
    EXPECT_FALSE(particleRef);
    int before = static_cast<int>(logA->triggers.size()) + heardByB;
    Steps(3);
    EXPECT_EQ(static_cast<int>(logA->triggers.size()) + heardByB, before);
    EXPECT_EQ(heardByParticle, 1);

    // Deactivation removes the body at once: no contacts, no ray hits; on
    // reactivation the overlap is a new entry, even within one frame.
    auto* ball = Make("Ball", {0, 0, 0});
    Sphere(ball, 0.1f);
    Body(ball, false);
    Steps(1);
    EXPECT_EQ(logA->TriggersWith("Ball"), 1);
    int heardByBBefore = heardByB;
    ball->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::INFINITE_DISTANCE,
                                  Physics::DEFAULT_RAYCAST_LAYERS,
                                  QueryTriggerInteraction::Ignore));
    Steps(2);
    EXPECT_EQ(logA->TriggersWith("Ball"), 1);
    ball->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::INFINITE_DISTANCE,
                                 Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, ball);
    Steps(1);
    EXPECT_EQ(logA->TriggersWith("Ball"), 2);
    EXPECT_EQ(heardByB, heardByBBefore + 1);

    // A zone being destroyed stops reporting at once, not at the frame's end.
    Destroy(zoneB);
    ball->SetActive(false);
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(heardByB, heardByBBefore + 1);
    EXPECT_EQ(logA->TriggersWith("Ball"), 3);
}

// A callback that destroys the other object (a basket catching a garment):
// the garment hears nothing more and is gone at the end of the frame.
struct Catcher : Component {
    int caught = 0;
    void OnTriggerEnter(Collider& other) override {
        ++caught;
        Destroy(&other.gameObject());
    }
};

TEST_F(ContactTest, CatchDestroysTheEnteringObjectOnce) {
    auto* basket = Make("Basket", {0, 0, 0});
    Box(basket, {2, 1, 2}, true);
    auto* catcher = basket->AddComponent<Catcher>();
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i) {
        auto* cloth = Make("Cloth" + std::to_string(i), {i * 0.5f - 0.5f, 2 + i * 0.5f, 0});
        Sphere(cloth, 0.2f);
        Body(cloth);
        logs.push_back(cloth->AddComponent<ContactLog>());
    }
    Steps(60);
    EXPECT_EQ(catcher->caught, 3);
    EXPECT_EQ(Physics().GetStats().bodies, 1);
}

TEST_F(ContactTest, CollisionReportsBothSidesWithOpposedNormals) {
    auto* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    floor->tag = "Ground";
    auto* floorLog = floor->AddComponent<ContactLog>();
    auto* ball = Make("Ball", {0, 1, 0});
    ball->tag = "Player";
    Sphere(ball, 0.5f);
    Body(ball);
    auto* ballLog = ball->AddComponent<ContactLog>();

    Steps(50);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(ballLog->collisions[0].otherTag, "Ground");
    EXPECT_FALSE(ballLog->collisions[0].otherHasBody);
    EXPECT_EQ(floorLog->collisions[0].otherTag, "Player");
    EXPECT_TRUE(floorLog->collisions[0].otherHasBody);
    EXPECT_GT(ballLog->collisions[0].normal.y, 0.99f);
    EXPECT_LT(floorLog->collisions[0].normal.y, -0.99f);
    EXPECT_NEAR(ball->transform.GetPosition().y, 0.5f, 0.02f);  // resting on the floor
}

TEST_F(ContactTest, IgnoredLayersPassThroughAndQueriesStillSeeThem) {
    Physics::IgnoreLayerCollision(LayerMask::OBSTACLE, LayerMask::DEFAULT, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::DEFAULT, LayerMask::OBSTACLE));
    EXPECT_EQ(
        Physics::GetLayerCollisionMask(LayerMask::OBSTACLE) & LayerMask::MaskOf(LayerMask::DEFAULT),
        0);
    auto* floor = Make("Floor", {0, -0.5f, 0});
    floor->SetLayer(LayerMask::OBSTACLE);
    Box(floor, {10, 1, 10});
    auto* ball = Make("Ball", {0, 1, 0});
    Sphere(ball, 0.5f);
    Body(ball);
    Steps(50);
    EXPECT_LT(ball->transform.GetPosition().y, -2.0f);  // fell through
    EXPECT_TRUE(
        Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::MaskOf(LayerMask::OBSTACLE)));
}

}  // namespace
