#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game4/game4_hanger_object.h"
#include "game4/game4_throw_planner.h"
#include "game4_fixture.h"
#include "sound/sound_manager.h"

namespace {

using Status = Game4GameController::GameStatus;

// Adds nothing to its base, but gives these tests a suite name of their own.
class ThrowControllerTest : public Game4Fixture {};

// Stage 0: two characters, one curve, a barrel in the middle of the straight line.
TEST_F(ThrowControllerTest, OneCurveCourseWinsOnTheFirstCatch) {
    BootStage(0);
    engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 stop = Course().cameraPositionList[0]->GetPosition();
    EXPECT_EQ(camera->transform().GetPosition(), stop);
    Game4CharacterController* thrower = Course().characterList[0];
    Game4CharacterController* catcher = Course().characterList[1];
    EXPECT_TRUE(Course().hangerObject->transform().GetParent() == thrower->HangerRoot());

    std::vector<bool> results;
    StartPlay();
    // The capture copies the course's own callback before the assignment replaces it, and the
    // wrapper calls that copy after recording. Without the inner call the course's usual reaction
    // to a result would be lost.
    Course().callbackResult = [&, inner = Course().callbackResult](bool won) {
        results.push_back(won);
        inner(won);
    };
    SoundManager::Instance()->ClearPlayHistory();
    Throw(3.0f);
    EXPECT_NEAR(Course().controlPointX, 3.0f, 1e-3f);
    EXPECT_EQ(Course().currentStatus, Status::Throw);
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("05_hanger_throw"));
    EXPECT_TRUE(Playing(thrower, "Throw"));
    // The hanger stays in the hand until the throw has played, then flies.
    EXPECT_TRUE(Course().hangerObject->transform().GetParent() == thrower->HangerRoot());
    // Release only starts the throw animation. The hanger has to leave the hand within a second,
    // and by then the thrower has moved on to its follow-through.
    ASSERT_TRUE(RunUntil([&] { return Course().hangerObject->isThrowing; }, 1.0f));
    EXPECT_TRUE(Playing(thrower, "ThrowEnd"));

    // On arrival the catcher snaps the hanger into its hand a quarter into "Catch".
    ASSERT_TRUE(RunUntil([&] { return Playing(catcher, "Catch"); }, 3.0f));
    EXPECT_TRUE(Course().hangerObject->transform().GetParent() == catcher->HangerRoot());
    // Normalized time runs from 0 to 1 over the clip. The wait ends on the first frame that shows
    // "Catch", so a value just above 0.25 means the clip was entered a quarter of the way in
    // rather than played from its start.
    const float shown = catcher->stateMachine->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GE(shown, 0.25f);
    EXPECT_LT(shown, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Course().currentStatus, Status::Result);
    EXPECT_TRUE(Course().hangerObject->transform().GetParent() == catcher->HangerRoot());
    EXPECT_TRUE(Playing(thrower, "Win"));
    EXPECT_TRUE(Playing(catcher, "Win"));
    EXPECT_EQ(camera->transform().GetPosition(), stop) << "no glide on a one-curve course";
}

TEST_F(ThrowControllerTest, TapWithoutMovingThrowsStraightIntoTheBarrel) {
    BootStage(0);
    StartPlay();
    // Setting the curve directly leaves controlPointX alone. A press without movement must
    // overwrite this 2.5 with a straight line, or the hanger would fly round the barrel.
    Course().curveLineList[0]->SetControlPoint(2.5f, 0.0f, 0.0f);  // any bend the scene shows
    Tap({center.x, 300.0f});
    EXPECT_FLOAT_EQ(Course().controlPointX, 0.0f);
    EXPECT_EQ(Course().curveLineList[0]->controlPoint, glm::vec3(0.0f));
    ASSERT_TRUE(RunUntil([&] { return Course().currentStatus == Status::Result; }));
    // The body is kinematic while the hanger is carried or flying, and a hit is what releases it.
    EXPECT_FALSE(Course().hangerObject->rbody->isKinematic) << "knocked away";
    for (Game4CharacterController* c : Course().characterList) EXPECT_TRUE(Playing(c, "Lose"));
}

TEST_F(ThrowControllerTest, BendStaysInsideTheThrowArea) {
    BootStage(0);
    StartPlay();
    // The area is a full width centred on the straight line, so the bend may go half of it to
    // either side.
    const float half = Course().throwAreaList[0] * 0.5f;
    const glm::vec2 from{center.x, 300.0f};
    // The press gets a frame of its own so that the moves after it are measured from this point.
    engine::ScriptedPointer::Press(from);
    Step();
    // Toward world +x bends toward -x, and no further than half the area.
    for (int i = 1; i <= 10; ++i) {
        // Each step asks for one more unit of bend, ten in all, so the drag runs into the limit
        // and keeps going.
        engine::ScriptedPointer::MoveTo(from + glm::vec2(PixelsFor(-1.0f) * i, 0.0f));
        Step();
    }
    EXPECT_FLOAT_EQ(Course().controlPointX, -half);
    EXPECT_FLOAT_EQ(Course().CurrentCurve()->controlPoint.x, -half);
    // Back the other way from the limit: the bend moves at once.
    engine::ScriptedPointer::MoveTo(from + glm::vec2(PixelsFor(-1.0f) * 9, 0.0f));
    Step();
    // The bend adds up finger movement from its limited value. Measured from the press point
    // instead, nine steps would ask for -9, which is -half + 1 only if half were exactly 10.
    EXPECT_NEAR(Course().controlPointX, -half + 1.0f, 1e-3f);
    engine::ScriptedPointer::Release();
    Step();
    EXPECT_EQ(Course().currentStatus, Status::Throw);
}

// Stage 5: four characters, three curves, one obstacle on each.
TEST_F(ThrowControllerTest, ThreeCurveCourseGlidesTwiceAndTheFourthCatches) {
    BootStage(5);
    ASSERT_EQ(Course().CurveCount(), 3);
    engine::Camera* camera = engine::Camera::Main();
    const glm::quat rotation = camera->transform().GetRotation();
    bool won = false;
    StartPlay();
    Course().callbackResult = [&, inner = Course().callbackResult](bool w) {
        won = w;
        inner(w);
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Course().currentIndex, i);
        EXPECT_TRUE(Course().curveLineList[i]->gameObject().ActiveSelf());
        // Only the curve being aimed is visible. The guide lines of earlier and later throws stay
        // hidden.
        for (int k = 0; k < 3; ++k) {
            if (k != i) EXPECT_FALSE(Course().curveLineList[k]->gameObject().ActiveSelf());
        }
        // The bend of the previous throw must not carry over to the next curve.
        EXPECT_FLOAT_EQ(Course().controlPointX, 0.0f);
        Throw(game4_planner::ChooseBend(Course()).bend);
        // The first two catches lead to another aim, while the third ends the course, so there is
        // no next stop to wait for.
        if (i < 2) {
            ASSERT_TRUE(WaitForAim());
            // The catcher turns to face its own throw; the camera has glided to the next stop.
            EXPECT_NEAR(Course().characterList[i + 1]->root->transform.GetLocalEulerAngles().y,
                        0.0f, 1e-3f);
            // Seen turning round, not snapping: the swivel eases the turn out.
            engine::Transform& swivel = Course().characterList[i + 1]->swivel->transform;
            // The root already faces the next throw while the swivel below it still holds the
            // opposite part of the turn. That remainder eases to 0 within the half second that
            // follows.
            EXPECT_GT(std::abs(swivel.GetLocalEulerAngles().y), 30.0f);
            StepSeconds(0.5f);
            EXPECT_NEAR(swivel.GetLocalEulerAngles().y, 0.0f, 1e-3f);
            EXPECT_EQ(camera->transform().GetPosition(),
                      Course().cameraPositionList[i + 1]->GetPosition());
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Course().currentStatus == Status::Result; }));
    EXPECT_TRUE(won);
    EXPECT_TRUE(Course().hangerObject->transform().GetParent() ==
                Course().characterList[3]->HangerRoot());
    // The last stop belongs to the third throw, so the final catch adds no further glide.
    EXPECT_EQ(camera->transform().GetPosition(), Course().cameraPositionList[2]->GetPosition());
    EXPECT_EQ(camera->transform().GetRotation(), rotation) << "only the position glides";
}

TEST_F(ThrowControllerTest, TheCameraGlidesToTheNextStopOverHalfASecond) {
    BootStage(5);
    engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 from = Course().cameraPositionList[0]->GetPosition();
    const glm::vec3 to = Course().cameraPositionList[1]->GetPosition();
    ASSERT_GT(glm::distance(from, to), 1.0f);
    // How far along the way from one stop to the next the camera is, 0..1.
    auto along = [&] {
        const glm::vec3 way = to - from;
        return glm::dot(camera->transform().GetPosition() - from, way) / glm::dot(way, way);
    };
    StartPlay();
    Throw(game4_planner::ChooseBend(Course()).bend);
    ASSERT_TRUE(RunUntil([&] { return camera->transform().GetPosition() != from; }, 3.0f));
    // The first frame of the move covers a frame's share of the way, each
    // next one more, until it arrives after half a second.
    float last = along();
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 0.1f) << "a glide, not a snap";
    int frames = 1;
    while (last < 1.0f - 1e-4f && frames < 120) {
        Step();
        ++frames;
        const float now = along();
        EXPECT_GT(now, last) << "frame " << frames;
        last = now;
    }
    EXPECT_NEAR(frames, 30, 1) << "0.5 s at 60 frames a second";
    EXPECT_EQ(camera->transform().GetPosition(), to);
}

TEST_F(ThrowControllerTest, PressDuringAFlightNeitherBendsNorThrowsTheNextCurve) {
    BootStage(2);  // three characters, two curves
    StartPlay();
    Throw(game4_planner::ChooseBend(Course()).bend);
    ASSERT_EQ(Course().currentStatus, Status::Throw);
    const glm::vec2 from{center.x, 300.0f};
    engine::ScriptedPointer::Press(from);  // the finger goes down during the flight
    ASSERT_TRUE(WaitForAim());
    ASSERT_EQ(Course().currentIndex, 1);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 0.3 would bend the curve by 3 if this press counted, far more than the
        // check below tolerates.
        engine::ScriptedPointer::MoveTo(from + glm::vec2(PixelsFor(-0.3f) * i, 0.0f));
        Step();
    }
    EXPECT_FLOAT_EQ(Course().controlPointX, 0.0f);
    engine::ScriptedPointer::Release();
    // The finger that was already down when aiming began is ignored until it lifts, and the lift
    // itself is ignored as well.
    Step(2);
    EXPECT_EQ(Course().currentStatus, Status::Main) << "lifting that finger does not throw";
    Throw(0.5f);  // a new press does
    EXPECT_NEAR(Course().controlPointX, 0.5f, 1e-3f);
    EXPECT_EQ(Course().currentStatus, Status::Throw);
}

TEST_F(ThrowControllerTest, HitOnTheLastFlightLosesTheCourse) {
    BootStage(2);
    bool lost = false;
    StartPlay();
    Course().callbackResult = [&, inner = Course().callbackResult](bool won) {
        // Starts as false and turns true only on a reported loss, so a callback that never comes
        // fails the test too.
        lost = !won;
        inner(won);
    };
    Throw(game4_planner::ChooseBend(Course()).bend);
    ASSERT_TRUE(WaitForAim());
    // Negative clearance means the path cuts into an obstacle. This guards the test's premise: if
    // the layout changed so that a straight throw got through, the loss expected below would make
    // no sense.
    ASSERT_LT(game4_planner::Clearance(Course(), 0.0f), 0.0f) << "straight hits the shrub";
    Throw(0.0f);
    ASSERT_TRUE(RunUntil([&] { return Course().currentStatus == Status::Result; }));
    EXPECT_TRUE(lost);
    for (Game4CharacterController* c : Course().characterList) EXPECT_TRUE(Playing(c, "Lose"));
}

// Every course and obstacle layout leaves a way through, with room to spare
// for a hand that is a little off.
TEST_F(ThrowControllerTest, EveryLayoutCanBeWon) {
    BootStage(0);
    // Only one course is shown at a time, and it is hidden again before the next one.
    for (Game4GameController* course : scene->gameControllerList) {
        course->Show();
        for (int type = 0; type < static_cast<int>(course->obstacleList.size()); ++type) {
            course->Setup(type);
            for (int i = 0; i < course->CurveCount(); ++i) {
                SCOPED_TRACE(course->gameObject().name + " obstacles " + std::to_string(type) +
                             " throw " + std::to_string(i));
                // Set by hand because no hanger is thrown here. The planner then judges this curve
                // as if the earlier throws had been caught.
                course->currentIndex = i;
                const game4_planner::Plan plan = game4_planner::ChooseBend(*course);
                EXPECT_GT(plan.clearance, 0.25f) << "best bend " << plan.bend;
                // A drag cannot bend further than half the area, so a plan outside that range
                // would be one the player could not make.
                EXPECT_LE(std::abs(plan.bend), course->throwAreaList[i] * 0.5f);
            }
        }
        course->Hide();
    }
}

}  // namespace
