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

}  // namespace
