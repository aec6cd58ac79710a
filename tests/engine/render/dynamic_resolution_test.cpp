// The scene's dynamic resolution: which scale a run of frame intervals leads to.
#include "engine/render/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DynamicResolution;
using engine::DynamicResolutionSettings;

// The scale of each side that keeps half the screen's pixels.
constexpr float HALF_THE_PIXELS = 0.70710678f;

struct Run {
    double ms;
    int frames;
};

struct Case {
    std::string what;
    std::vector<Run> runs;
    float scale;  // after all the runs
};

DynamicResolutionSettings Settings() {
    DynamicResolutionSettings s;
    s.enabled = true;
    s.slowMs = 21.0;
    s.onPaceMs = 17.5;
    s.slowWindow = 8;
    s.dropFactor = 0.8f;
    s.riseFactor = 1.25f;
    s.riseAfterFrames = 30;
    s.maxRiseAfterFrames = 240;
    return s;
}

float Play(DynamicResolution& scale, const std::vector<Run>& runs, int w = 780, int h = 1688) {
    for (const Run& r : runs)
        for (int i = 0; i < r.frames; ++i) scale.Frame(r.ms, w, h);
    return scale.Scale();
}

TEST(DynamicResolutionTest, FrameIntervalsSetTheScale) {
    const std::vector<Case> cases = {
        {"on pace: full size", {{16.7, 600}}, 1.0f},
        {"one long frame among quick ones: no drop", {{16.7, 20}, {60, 1}, {16.7, 20}}, 1.0f},
        {"eight long frames: one step down", {{30, 8}}, 0.8f},
        {"long frames go on: down to half the pixels, never below", {{50, 400}}, HALF_THE_PIXELS},
        {"between the two marks: stays", {{30, 8}, {19, 500}}, 0.8f},
        {"on pace again: back up a step after the wait", {{30, 8}, {16.7, 30}}, 1.0f},
        {"too early to rise", {{30, 8}, {16.7, 29}}, 0.8f},
        // A rise that runs long again is taken back, and the next rise
        // waits twice as long.
        {"taken back rise waits longer", {{30, 8}, {16.7, 30}, {30, 8}, {16.7, 59}}, 0.8f},
        {"and then rises", {{30, 8}, {16.7, 30}, {30, 8}, {16.7, 60}}, 1.0f},
    };
    for (const Case& c : cases) {
        DynamicResolution scale(Settings());
        EXPECT_FLOAT_EQ(Play(scale, c.runs), c.scale) << c.what;
    }
}

TEST(DynamicResolutionTest, ThePixelCapHoldsButNotBelowHalfThePixels) {
    DynamicResolutionSettings s = Settings();
    s.maxPixels = 780.0 * 1688.0 * 0.64;  // 0.8 of each side
    DynamicResolution capped(s);
    EXPECT_FLOAT_EQ(Play(capped, {{16.7, 600}}), 0.8f) << "a rise never passes the cap";
    s.maxPixels = 1000.0;
    DynamicResolution tiny(s);
    EXPECT_FLOAT_EQ(tiny.Cap(780, 1688), HALF_THE_PIXELS);
    EXPECT_FLOAT_EQ(Play(tiny, {{50, 100}, {16.7, 600}}), HALF_THE_PIXELS);
    // A small screen is under the cap: full size.
    s.maxPixels = 1.0e6;
    DynamicResolution small(s);
    EXPECT_FLOAT_EQ(Play(small, {{16.7, 100}}, 390, 844), 1.0f);
}

TEST(DynamicResolutionTest, OffMeansFullSizeWhateverTheFrames) {
    DynamicResolutionSettings s = Settings();
    s.enabled = false;
    DynamicResolution off(s);
    EXPECT_FLOAT_EQ(Play(off, {{80, 300}}), 1.0f);
}

}  // namespace
