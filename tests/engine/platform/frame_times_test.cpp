#include "engine/platform/frame_times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace {

using engine::FrameTimes;

TEST(FrameTimesTest, TheFirstFrameIsLeftOutOfTheFigures) {
    FrameTimes times;
    times.Add(300.0);  // boot's first frame
    for (double ms : {4.0, 2.0, 3.0, 1.0, 25.0}) times.Add(ms);
    EXPECT_EQ(times.Count(), 5);
    EXPECT_DOUBLE_EQ(times.Quantile(0.5), 3.0);
    EXPECT_DOUBLE_EQ(times.Quantile(0.99), 25.0);
    EXPECT_DOUBLE_EQ(times.Max(), 25.0);
    EXPECT_EQ(times.CountOver(20.0), 1);
    EXPECT_EQ(times.Summary(),
              "frame-stats: frames 5, p50 3.00 ms, p99 25.00 ms, max 25.00 ms, over-20ms 1, "
              "cpu p50 3.00 ms, cpu max 25.00 ms");
}

TEST(FrameTimesTest, NoFramesReadAsZero) {
    FrameTimes times;
    times.Add(12.0);
    EXPECT_EQ(times.Summary(),
              "frame-stats: frames 0, p50 0.00 ms, p99 0.00 ms, max 0.00 ms, over-20ms 0, "
              "cpu p50 0.00 ms, cpu max 0.00 ms");
}

TEST(FrameTimesTest, CpuFiguresAreKeptApartFromTheWallFigures) {
    FrameTimes times;
    times.Add(300.0, 290.0);  // boot's first frame
    for (double wall : {20.0, 30.0, 40.0}) times.Add(wall, wall / 10.0);
    EXPECT_DOUBLE_EQ(times.Max(), 40.0);
    EXPECT_DOUBLE_EQ(times.CpuQuantile(0.5), 3.0);
    EXPECT_DOUBLE_EQ(times.CpuMax(), 4.0);
    EXPECT_EQ(times.Summary(),
              "frame-stats: frames 3, p50 30.00 ms, p99 40.00 ms, max 40.00 ms, over-20ms 2, "
              "cpu p50 3.00 ms, cpu max 4.00 ms");
}

// A frame that waits (as on the GL driver's threads) costs wall time but no
// CPU time of the main thread.
class SleepingSystem : public engine::System {
  public:
    void LateUpdate(float) override { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
};

TEST(FrameTimesTest, TheRunLoopMeasuresTheMainThreadsCpuBesideTheWallTime) {
    engine::World world;
    world.GetSystem<SleepingSystem>();
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    FrameTimes times;
    engine::RunLoop(world, platform, 3, &times);
    ASSERT_EQ(times.Count(), 2);
    EXPECT_GE(times.Quantile(0.5), 30.0);
    EXPECT_LT(times.CpuMax(), 15.0);
}

TEST(FrameTimesTest, IntervalsFollowTheWorkFigures) {
    FrameTimes times;
    times.Add(300.0, 290.0);
    times.Add(2.0, 1.0);
    for (double ms : {16.0, 17.0, 50.0}) times.AddInterval(ms);
    EXPECT_DOUBLE_EQ(times.IntervalQuantile(0.5), 17.0);
    EXPECT_DOUBLE_EQ(times.IntervalMax(), 50.0);
    EXPECT_EQ(times.Summary(),
              "frame-stats: frames 1, p50 2.00 ms, p99 2.00 ms, max 2.00 ms, over-20ms 0, "
              "cpu p50 1.00 ms, cpu max 1.00 ms, interval p50 17.00 ms, p99 50.00 ms, "
              "max 50.00 ms");
}

// Waits outside the world's step, as a display's pace does.
class PacedPlatform : public engine::HeadlessPlatform {
  public:
    double NextFrameDelta(engine::World& world) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return HeadlessPlatform::NextFrameDelta(world);
    }
};

TEST(FrameTimesTest, TheRunLoopsIntervalsSeeTheWaitBetweenFrames) {
    // The work is quick, but frames come 20 ms apart: that is what a player sees.
    engine::World world;
    PacedPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    FrameTimes times;
    engine::RunLoop(world, platform, 5, &times);
    EXPECT_LT(times.CpuMax(), 15.0);
    EXPECT_GE(times.IntervalQuantile(0.5), 19.0);
}

TEST(FrameTimesTest, TheRunLoopRecordsEveryFrameItRuns) {
    engine::World world;
    engine::HeadlessPlatform platform;
    ASSERT_TRUE(platform.Init(world));
    FrameTimes times;
    EXPECT_EQ(engine::RunLoop(world, platform, 6, &times), 6);
    EXPECT_EQ(times.Count(), 5);
    EXPECT_GE(times.Max(), 0.0);
}

}  // namespace
