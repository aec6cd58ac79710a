/*
 * Drives a thrown hanger and the things around it frame by frame: the curve that shapes the
 * flight, the guide line drawn along it, and the barrel that rocks when hit. The curve and flight
 * tests share one fixture curve that starts out 10 units long on z, and they set its bend before
 * throwing. A throw reports through a callback, true on arrival and false on a hit. The tests
 * collect those reports in a vector, so a missing or repeated one shows up as a wrong length.
 * Positions are checked against the number of frames stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/render/line_renderer.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_hanger_object.h"
#include "game4/game4_obstacle_barrel.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"

namespace {

// The checks are non-fatal and per component, so one wrong point can report up to three failures
// and the test still goes on.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class HangerFlightTest : public GameFixture {
  protected:
    BezierCurveLine* curve = nullptr;
    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        start = &world.CreateGameObject("Start")->transform;
        end = &world.CreateGameObject("End")->transform;
        // The span of 10 keeps expected values readable: on a straight curve rate 0.3 is z = 3,
        // and a one second throw covers 10 units per second.
        end->localPosition = {0.0f, 0.0f, 10.0f};
        engine::GameObject* o = world.CreateGameObject("Curve");
        o->AddComponent<engine::LineRenderer>();
        curve = o->AddComponent<BezierCurveLine>();
        curve->startPosition = start;
        curve->endPosition = end;
        // The sound manager is a shared instance, so a sound played while booting could otherwise
        // satisfy a later WasPlayed check.
        SoundManager::Instance()->ClearPlayHistory();
    }

    // A hanger as the courses build it: kinematic until a hit sets it free.
    Game4HangerObject* MakeHanger(glm::vec3 at) {
        engine::GameObject* o = world.CreateGameObject("Hanger");
        o->transform.localPosition = at;
        // The spin is read from this child while the flight is read from the parent, so each can
        // be checked without the other.
        engine::GameObject* model = world.CreateGameObject("Model", &o->transform);
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* trigger = o->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        auto* hanger = o->AddComponent<Game4HangerObject>();
        hanger->model = model;
        hanger->rbody = body;
        hanger->SetCurveLine(curve);
        return hanger;
    }
    // With a box 0.6 wide and a hanger trigger of radius 0.3, contact along z begins 0.6 before
    // the block's centre. Both kinds of block are built alike except for the tag, so a different
    // outcome can only come from the tag.
    engine::GameObject* MakeBlock(const std::string& name, glm::vec3 at, bool obstacle) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform.localPosition = at;
        o->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.6f);
        if (obstacle) o->tag = std::string(engine::Tag::OBSTACLE);
        return o;
    }
};

TEST_F(HangerFlightTest, ControlPointBendsTheCurve) {
    // The expected points follow a quadratic curve whose control point is the midpoint of the ends
    // plus the offset. At rate 0.5 the control point weighs 2 x 0.5 x 0.5 = 0.5, so an offset of 4
    // moves the middle by 2. With no offset the control point is the midpoint itself, and z grows
    // evenly as 10 x rate.
    struct Case {
        const char* name;
        glm::vec3 controlPoint;
        bool considerDistance;
        float rate;
        glm::vec3 expected;
    } cases[] = {
        {"no offset is a straight line", {0, 0, 0}, false, 0.3f, {0, 0, 3}},
        {"offset (4,0,0) puts the middle half way there", {4, 0, 0}, false, 0.5f, {2, 0, 5}},
        // 10 units apart: the offset is scaled by 10 x 0.2, the control point is 4 aside.
        {"distance scales the offset", {2, 0, 0}, true, 0.5f, {2, 0, 5}},
        {"a rate beyond 1 is the end", {4, 0, 0}, false, 1.7f, {0, 0, 10}},
        {"a rate below 0 is the start", {4, 0, 0}, false, -0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        curve->controlPoint = c.controlPoint;
        curve->considerDistance = c.considerDistance;
        ExpectNear(curve->GetPosition(c.rate), c.expected);
    }
    // Midpoint (0, 0, 5) plus 2 x 10 x 0.2 = 4 aside gives (4, 0, 5).
    curve->considerDistance = true;
    curve->SetControlPoint(2.0f, 0.0f, 0.0f);
    ExpectNear(curve->GetControlPosition(), {4, 0, 5});
}

TEST_F(HangerFlightTest, GuideLineFollowsTheCurveInTwelvePoints) {
    curve->SetControlPoint(4.0f, 0.0f, 0.0f);
    Step();
    auto* line = curve->gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->PositionCount(), 12);
    ExpectNear(line->GetPosition(0), start->GetPosition());
    ExpectNear(line->GetPosition(11), end->GetPosition());
    // Twelve points make eleven equal steps of rate, so point k lies at k / 11. The two end points
    // are checked above against the transforms themselves.
    for (int k = 1; k <= 10; ++k) ExpectNear(line->GetPosition(k), curve->GetPosition(k / 11.0f));
    // The ends move: the line follows on the next frame.
    end->localPosition = {2.0f, 0.0f, 8.0f};
    Step();
    ExpectNear(line->GetPosition(11), {2, 0, 8});
}

// The hanger starts at height 1.2 while the curve lies at 0. The flight must keep the hanger's own
// height and take only x and z from the curve.
TEST_F(HangerFlightTest, FliesLevelAtConstantSpeedAndArrivesOnce) {
    curve->SetControlPoint(0.0f, 0.0f, 0.0f);
    Game4HangerObject* hanger = MakeHanger({0.0f, 1.2f, 0.0f});
    std::vector<bool> results;
    hanger->StartThrow(1.0f, [&](bool arrived) { results.push_back(arrived); });
    hanger->StartThrow(3.0f, [&](bool) { results.push_back(false); });  // ignored in flight
    EXPECT_FLOAT_EQ(hanger->throwTime, 1.0f);
    // One second is 60 frames, so frame 30 expects z = 5. The two extra frames show that the
    // hanger rests at 10 and that the callback does not fire again.
    for (int frame = 1; frame <= 62; ++frame) {
        Step();
        const glm::vec3 p = hanger->transform().GetPosition();
        ASSERT_FLOAT_EQ(p.y, 1.2f) << "frame " << frame;
        ASSERT_NEAR(p.z, std::min(10.0f * frame / 60.0f, 10.0f), 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(hanger->isThrowing);
    EXPECT_FALSE(hanger->isRotate);
    ExpectNear(hanger->transform().GetPosition(), {0, 1.2f, 10});
}

// The untagged block touches the hanger from about z = 2.4 to 3.6, which is behind it after 0.4 s
// at z = 4. Contact with the barrel starts near z = 5.4, or 0.54 s, inside the second wait that
// ends at 0.7 s.
TEST_F(HangerFlightTest, OnlyAnObstacleInFlightIsAHit) {
    curve->SetControlPoint(0.0f, 0.0f, 0.0f);
    Game4HangerObject* hanger = MakeHanger({0.0f, 1.0f, 0.0f});
    MakeBlock("Fence", {0.0f, 1.0f, 3.0f}, false);
    engine::GameObject* barrel = MakeBlock("Barrel", {0.0f, 1.0f, 6.0f}, true);
    barrel->AddComponent<Game4ObstacleBarrel>();
    std::vector<bool> results;
    hanger->StartThrow(1.0f, [&](bool arrived) { results.push_back(arrived); });

    StepSeconds(0.4f);  // through the untagged block
    EXPECT_TRUE(hanger->isThrowing);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.3f);  // into the obstacle
    ASSERT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(hanger->isThrowing);
    EXPECT_TRUE(hanger->isRotate) << "it keeps spinning as it is knocked away";
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("06_hanger_miss"));
    EXPECT_TRUE(barrel->GetComponent<Game4ObstacleBarrel>()->isCrash);
    // Knocked back the way it came (-z) and up: (10 d.x, 5, 10 d.z) for a body of mass 1.
    Step();
    // The hit came from +z, so d is (0, 0, -1) and the expected velocity is (0, 5, -10). Several
    // frames have passed since the hit, so a y speed still near 5 also shows that gravity is not
    // pulling on the body.
    const glm::vec3 v = hanger->rbody->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.y, 5.0f, 0.05f);
    EXPECT_NEAR(v.z, -10.0f, 0.05f);
    const glm::vec3 before = hanger->model->transform.GetLocalEulerAngles();
    Step();
    EXPECT_NE(hanger->model->transform.GetLocalEulerAngles(), before);
    // The throw was to last one second, so this wait runs well past the moment it would have
    // arrived.
    StepSeconds(1.0f);
    EXPECT_EQ(results.size(), 1u) << "no arrival after a hit";
}

TEST_F(HangerFlightTest, TouchingAnObstacleAfterArrivalChangesNothing) {
    curve->SetControlPoint(0.0f, 0.0f, 0.0f);
    Game4HangerObject* hanger = MakeHanger({0.0f, 1.0f, 0.0f});
    std::vector<bool> results;
    hanger->StartThrow(0.5f, [&](bool arrived) { results.push_back(arrived); });
    StepSeconds(0.6f);
    ASSERT_EQ(results, std::vector<bool>{true});
    // The block appears right where the hanger has come to rest, so the two overlap at once. Since
    // the flight is over, the overlap must not count as a hit, free the body or play the miss
    // sound.
    MakeBlock("Barrel", {0.0f, 1.0f, 10.0f}, true);
    Step(3);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(hanger->rbody->isKinematic);
    EXPECT_FALSE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("06_hanger_miss"));
}

TEST_F(HangerFlightTest, BarrelRocksAwayFromTheHitAndEndsUpright) {
    struct Case {
        const char* name;
        glm::vec3 hitFrom;
        // Yaw in degrees, where 0 faces +z and 90 faces +x. A hit from the +x side must push
        // toward -x, which is 270.
        float heading;
    } cases[] = {
        {"straight behind on -z", {0, 0, -1}, 0.0f},
        {"on the +x side", {1, 0, 0}, 270.0f},
        {"on the -x side", {-1, 0, 0}, 90.0f},
        {"in front on +z", {0, 0, 1}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Game4ObstacleBarrel::HeadingAwayFrom({0, 0, 0}, c.hitFrom), c.heading, 1e-3f);
    }

    engine::GameObject* o = world.CreateGameObject("Barrel");
    engine::GameObject* model = world.CreateGameObject("Model", &o->transform);
    auto* barrel = o->AddComponent<Game4ObstacleBarrel>();
    barrel->model = model;
    engine::GameObject* east = world.CreateGameObject("East");
    east->transform.localPosition = {1.0f, 0.0f, 0.0f};
    engine::GameObject* north = world.CreateGameObject("North");
    north->transform.localPosition = {0.0f, 0.0f, 1.0f};

    barrel->Crash(east);
    ASSERT_TRUE(barrel->isCrash);
    // Turned to 270 (the same turn as -90); the model keeps its look in the world.
    const glm::quat turned = o->transform.localRotation;
    // A quaternion and its negative describe the same turn, so the absolute dot product is
    // compared with 1. The next check uses the same measure to show that the model's world
    // rotation is still the identity although its parent has turned.
    EXPECT_NEAR(std::abs(glm::dot(turned, engine::EulerToQuat({0, 270, 0}))), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(model->transform.GetRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-4f);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        largest = std::max(largest, std::abs(o->transform.GetLocalEulerAngles().x));
        // Accepted, this hit from +z would turn the barrel to 180, so the final heading of 270
        // proves that it was dropped.
        barrel->Crash(north);  // ignored while rocking
    }
    EXPECT_GT(largest, 10.0f);
    EXPECT_LE(largest, 20.0f);
    // 30 frames plus 1.2 s make 1.7 s, just past the 1.67 s that the rocking takes.
    StepSeconds(1.2f);  // 2.5 / 1.5 s in all
    EXPECT_FALSE(barrel->isCrash);
    EXPECT_NEAR(o->transform.GetLocalEulerAngles().x, 0.0f, 1e-3f);
    const glm::vec3 heading = engine::QuatToEuler(o->transform.localRotation);
    // Adding 360 before the remainder maps -90 and 270 to the same value, as the conversion may
    // give either.
    EXPECT_NEAR(std::fmod(heading.y + 360.0f, 360.0f), 270.0f, 1e-2f)
        << "the second hit was ignored";
}

}  // namespace
