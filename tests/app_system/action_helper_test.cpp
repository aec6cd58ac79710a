/*
 * Checks when ActionHelper's delayed callbacks run, by stepping a private world in fixed frames
 * and recording the frame number inside the callbacks. The fixture's Probe owns the waits and also
 * lets a test start one from inside Update, where the starting frame and the order within a frame
 * matter.
 */
#include "app_system/action_helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

using app_system::ActionHelper;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Owner of the actions; runs test code from inside its per-frame hooks.
class Probe : public engine::Component {
  public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    // Kept so that a frame-end callback can tell whether this frame's LateUpdate came before it.
    void LateUpdate() override { lateUpdateFrame = engine::Time::FrameCount(); }
    std::function<void()> onUpdate;
    int lateUpdateFrame = 0;
};

class ActionHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner = world.CreateGameObject("Owner");
        probe = owner->AddComponent<Probe>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // Runs `start` from the probe's Update during frame `frame`.
    void StartDuringFrame(int frame, std::function<void()> start) {
        // The given frame must still lie ahead, as the loop below steps until it has run. The hook
        // stays installed afterwards, but the frame check keeps start from running again.
        probe->onUpdate = [this, frame, start] {
            if (engine::Time::FrameCount() == frame) start();
        };
        while (world.time.frameCount < frame) world.Step(FRAME);
    }

    engine::World world;
    engine::GameObject* owner = nullptr;
    Probe* probe = nullptr;
};

TEST_F(ActionHelperTest, ZeroOrNegativeWaitsCallBackBeforeReturningWithNoHandle) {
    for (float wait : {0.0f, -1.0f}) {
        int calls = 0;
        const auto handle = ActionHelper::TimeToAction(probe, wait, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << wait;
        EXPECT_FALSE(handle) << wait;
    }
    for (int frames : {0, -3}) {
        int calls = 0;
        const auto handle = ActionHelper::FrameToAction(probe, frames, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << frames;
        EXPECT_FALSE(handle) << frames;
    }
    // Nothing was queued by the immediate calls, so extra frames must find no sequence running.
    Steps(3);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(ActionHelperTest, TimeWaitFollowsScaledGameTime) {
    world.time.timeScale = 0.5f;
    int calledAtFrame = 0;
    const auto handle = ActionHelper::TimeToAction(
        probe, 0.5f, [&] { calledAtFrame = engine::Time::FrameCount(); });
    EXPECT_TRUE(handle);
    // Each step adds 1/120 s of game time, so 59 steps give about 0.492 s, just short of the wait.
    Steps(59);
    EXPECT_EQ(calledAtFrame, 0);
    Steps(1);  // one second of real time at half speed
    EXPECT_EQ(calledAtFrame, 60);
    EXPECT_FALSE(world.IsRunning(handle));
}

TEST_F(ActionHelperTest, FrameWaitsCountFramesFromTheStartingFrame) {
    struct Case {
        int startFrame;
        int waitFrame;  // 1 stands for FrameNextToAction
        int expectedFrame;
    };
    // Both cases share one world whose frame count keeps rising, so the second has to start after
    // the first has ended at 103.
    for (const Case c : {Case{100, 3, 103}, Case{200, 1, 201}}) {
        int calledAtFrame = 0;
        auto record = [&] { calledAtFrame = engine::Time::FrameCount(); };
        StartDuringFrame(c.startFrame, [&] {
            if (c.waitFrame == 1)
                ActionHelper::FrameNextToAction(probe, record);
            else
                ActionHelper::FrameToAction(probe, c.waitFrame, record);
        });
        // The starting frame is already finished here. For a start at 100 and a wait of 3, two
        // steps reach 102, where nothing may have run, and one more reaches 103.
        Steps(c.expectedFrame - c.startFrame - 1);
        EXPECT_EQ(calledAtFrame, 0) << c.waitFrame;
        Steps(1);
        EXPECT_EQ(calledAtFrame, c.expectedFrame) << c.waitFrame;
    }
}

TEST_F(ActionHelperTest, FrameEndRunsAfterTheFramesLateUpdateInTheSameFrame) {
    int calledAtFrame = 0;
    int lateUpdateSeen = 0;
    StartDuringFrame(5, [&] {
        ActionHelper::FrameEndToAction(probe, [&] {
            calledAtFrame = engine::Time::FrameCount();
            lateUpdateSeen = probe->lateUpdateFrame;
        });
    });
    // No step was taken after frame 5, so the callback ran within it. Seeing 5 as the LateUpdate
    // frame, not 4, shows that it came after that hook.
    EXPECT_EQ(calledAtFrame, 5);
    EXPECT_EQ(lateUpdateSeen, 5);

    // Started outside a frame, it runs at the end of the next one.
    calledAtFrame = 0;
    probe->onUpdate = nullptr;
    // The 6 is a plain marker set by the callback to show that it ran within one step.
    EXPECT_TRUE(ActionHelper::FrameEndToAction(probe, [&] { calledAtFrame = 6; }));
    Steps(1);
    EXPECT_EQ(calledAtFrame, 6);
}

TEST_F(ActionHelperTest, StoppedOrDeactivatedOwnerNeverCallsBack) {
    int calls = 0;
    const auto stopped = ActionHelper::TimeToAction(probe, 0.2f, [&] { ++calls; });
    Steps(5);
    // The first wait needs about 12 frames and is stopped by its handle after 5. The other two are
    // still pending when the owner goes inactive.
    probe->StopSequence(stopped);
    ActionHelper::FrameToAction(probe, 10, [&] { ++calls; });
    ActionHelper::FrameEndToAction(probe, [&] { ++calls; });
    owner->SetActive(false);
    Steps(30);
    // Reactivating the owner must not revive the waits, hence a second run of 30 frames.
    owner->SetActive(true);
    Steps(30);
    EXPECT_EQ(calls, 0);

    ActionHelper::TimeToAction(probe, 0.2f, [&] { ++calls; });
    // Destroying the component alone, while its object lives on, must cancel the wait as well.
    engine::Destroy(probe);
    Steps(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionHelperTest, MissingOwnerOrCallbackIsHarmless) {
    engine::LogCapture log;
    int calls = 0;
    // A wait of 0 calls back at once when there is an owner, so an unchanged count shows that a
    // missing owner stops even the immediate path.
    EXPECT_FALSE(ActionHelper::TimeToAction(nullptr, 0.0f, [&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ActionHelper"));
    // An empty callback is still scheduled and gives a handle; its wait must then end like any
    // other.
    EXPECT_TRUE(ActionHelper::FrameNextToAction(probe, nullptr));
    Steps(2);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

}  // namespace
