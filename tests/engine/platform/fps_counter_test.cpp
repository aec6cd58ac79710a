/*
 * Checks the frame-rate figures and the panel of the counter component. Each test feeds the world
 * chosen frame lengths through Step instead of real time, so the expected figures can be worked
 * out by hand.
 */
#include "engine/platform/fps_counter.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

class FpsCounterTest : public ::testing::Test {
  protected:
    engine::World world;
    engine::FpsCounter* counter = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        counter = world.CreateGameObject("counter")->AddComponent<engine::FpsCounter>();
    }
};

TEST_F(FpsCounterTest, FiguresCoverTheLastSecondOfFrames) {
    for (int i = 0; i < 100; ++i) world.Step(0.02);  // 50 frames a second
    world.Step(0.1);                                 // one hitch
    const engine::FpsCounter::Figures f = counter->Measure();
    // The last second: the hitch and the 45 frames of 20 ms before it.
    EXPECT_NEAR(f.worstMilliseconds, 100.0f, 0.01f);
    // 45 frames of 20 ms and one of 100 ms make 1000 ms, so the average is 1000 / 46 = 21.74 ms.
    EXPECT_NEAR(f.averageMilliseconds, 1000.0f / 46.0f, 0.5f);
    EXPECT_NEAR(f.framesPerSecond, 46.0f, 0.6f);

    // 60 frames of 20 ms last 1.2 s, longer than the window of one second.
    for (int i = 0; i < 60; ++i) world.Step(0.02);  // the hitch leaves the window
    EXPECT_NEAR(counter->Measure().worstMilliseconds, 20.0f, 0.01f);
    EXPECT_NEAR(counter->Measure().framesPerSecond, 50.0f, 0.6f);
}

TEST_F(FpsCounterTest, ShowsItsPanelOnlyWhileOn) {
    world.Step(0.02);
    EXPECT_FALSE(counter->Panel()->ActiveInHierarchy());
    // While the counter is off its text is empty as well as its panel hidden.
    EXPECT_EQ(counter->Text(), "");
    counter->SetOperationMode(engine::FpsCounter::OperationMode::On);
    EXPECT_TRUE(counter->Panel()->ActiveInHierarchy());
    EXPECT_NE(counter->Text().find("FPS"), std::string::npos);
    counter->SetOperationMode(engine::FpsCounter::OperationMode::Off);
    EXPECT_FALSE(counter->Panel()->ActiveInHierarchy());
}

}  // namespace
