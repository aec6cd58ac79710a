// The game's main loop on the desktop: the frames run first, then the finish
// step, whose answer is the exit code.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/frame_times.h"
#include "engine/platform/platform.h"

namespace {

TEST(MainLoopTest, RunsTheFramesThenFinishesWithItsExitCode) {
    engine::World world;
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    engine::FrameTimes times;
    int finished = 0;
    int framesAtFinish = -1;
    const int code = engine::RunMainLoop(world, platform, 4, &times, [&] {
        ++finished;
        framesAtFinish = world.time.frameCount;
        return 7;
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(framesAtFinish, 4);
    EXPECT_EQ(times.Count(), 3);  // the first frame is left out
}

TEST(MainLoopTest, AQuitEndsTheFramesEarly) {
    engine::World world;
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    world.Quit(3);
    const int code =
        engine::RunMainLoop(world, platform, 100, nullptr, [&] { return world.ExitCode(); });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(world.time.frameCount, 0);
}

// Counts the world's passes: the logic's (LateUpdate) and the drawing's.
class PassCounter : public engine::System {
  public:
    int updates = 0;
    int draws = 0;
    void LateUpdate(float) override { ++updates; }
    void Render() override { ++draws; }
};

// The page catching up with the clock takes steps that nobody sees.
TEST(MainLoopTest, AFrameRunWithoutDrawingStepsTheGameButDrawsNothing) {
    engine::World world;
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    auto& passes = world.GetSystem<PassCounter>();
    engine::FrameLoop loop(world, platform, 0);
    EXPECT_EQ(loop.RunFrame(false), engine::FrameLoop::Status::Ran);
    EXPECT_EQ(loop.RunFrame(false), engine::FrameLoop::Status::Ran);
    EXPECT_EQ(loop.RunFrame(), engine::FrameLoop::Status::Ran);
    EXPECT_EQ(passes.updates, 3);
    EXPECT_EQ(passes.draws, 1);
    EXPECT_EQ(world.time.frameCount, 3);
    EXPECT_NEAR(world.time.time, 3.0 / 60.0, 1e-9) << "each step one fixed 1/60 s";
}

// Frame intervals are those a player sees: steps taken without drawing add
// none, and the next shown frame's interval spans them.
TEST(MainLoopTest, StepsTakenWithoutDrawingAddNoFrameInterval) {
    engine::World world;
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    engine::FrameTimes times;
    engine::FrameLoop loop(world, platform, 0, &times);
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_EQ(loop.RunFrame(false), engine::FrameLoop::Status::Ran);
        EXPECT_EQ(loop.RunFrame(false), engine::FrameLoop::Status::Ran);
        EXPECT_EQ(loop.RunFrame(), engine::FrameLoop::Status::Ran);
    }
    // Shown frames at steps 3, 6, 9 and 12: three intervals between them.
    EXPECT_EQ(times.IntervalCount(), 3);
}

}  // namespace
