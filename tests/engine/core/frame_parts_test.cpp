// The frame log's split of a frame's time into named parts.
#include "engine/core/frame_parts.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::FramePart;

struct FramePartTest : ::testing::Test {
    // The switch is shared by the whole program; left on, it would make the next test's check with
    // the log off fail.
    void TearDown() override { FramePart::SetEnabled(false); }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(FramePartTest, AFrameListsEachOfItsPartsOnce) {
    FramePart::SetEnabled(true);
    {
        // The two parts overlap, and the inner one ends first. The scene build then runs again
        // below, yet must still be listed once, not once per run.
        FramePart build("scene build");
        FramePart load("mesh load");
    }
    { FramePart again("scene build"); }
    const std::string parts = FramePart::TakeFrameParts();
    EXPECT_EQ(Count(parts, " scene build "), 1u) << parts;
    EXPECT_EQ(Count(parts, " mesh load "), 1u) << parts;
    EXPECT_EQ(FramePart::TakeFrameParts(), "") << "taken parts start over";
}

TEST_F(FramePartTest, PartsOffTheMainThreadOrWithTheLogOffCountNothing) {
    { FramePart off("scene build"); }
    EXPECT_EQ(FramePart::TakeFrameParts(), "");
    FramePart::SetEnabled(true);
    // Joined before the parts are taken, so the worker's part has certainly ended and its absence
    // is no matter of timing.
    std::thread([] { FramePart worker("sound load"); }).join();
    EXPECT_EQ(FramePart::TakeFrameParts(), "");
}

}  // namespace
