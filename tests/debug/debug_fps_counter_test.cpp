#include "debug/debug_fps_counter.h"

#include <gtest/gtest.h>

#include "engine/platform/build_info.h"
#include "engine/platform/fps_counter.h"
#include "engine/ui/rect_transform.h"
#include "support/case_name.h"
#include "support/game_fixture.h"
#include "ui/layout_walker.h"

namespace {

using Mode = engine::FpsCounter::OperationMode;

class DebugFpsCounterTest : public GameFixture {
  protected:
    DebugFpsCounter* Driver() { return DebugFpsCounter::Instance(); }
    engine::FpsCounter* Counter() { return Driver()->fPSCounter; }
    engine::Rect ButtonRect() {
        return Driver()->Button()->GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    void TapButton() { Tap(ButtonRect().Center()); }
};

struct ScreenCase {
    const char* name;
    int width, height;
    float scale;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class FpsButtonScaleTest : public DebugFpsCounterTest,
                           public ::testing::WithParamInterface<ScreenCase> {};

// The button sits 50 units from the top-left corner, 100 units square, in
// units of the reference height (portrait) or width (landscape).
TEST_P(FpsButtonScaleTest, ButtonScalesWithTheScreen) {
    const ScreenCase& c = GetParam();
    world.screen.width = c.width;
    world.screen.height = c.height;
    Boot("Title");
    Step();
    const engine::Rect r = ButtonRect();
    EXPECT_NEAR(r.width, 100.0f * c.scale, 0.01f);
    EXPECT_NEAR(r.height, 100.0f * c.scale, 0.01f);
    EXPECT_NEAR(r.x, 50.0f * c.scale, 0.01f);
    EXPECT_NEAR(c.height - r.YMax(), 50.0f * c.scale, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FpsButtonScaleTest,
    ::testing::Values(ScreenCase{"Portrait1080x2340", 1080, 2340, 2340.0f / 1920.0f},
                      ScreenCase{"Landscape2340x1080", 2340, 1080, 2340.0f / 1080.0f},
                      ScreenCase{"Reference1080x1920", 1080, 1920, 1.0f}),
    CaseName());

TEST_F(DebugFpsCounterTest, PortraitPhoneButtonIsAbout122PixelsSquareAt61) {
    EXPECT_FLOAT_EQ(DebugFpsCounter::ScaleFor({1080, 1920}, 1080, 2340), 1.21875f);
}

TEST_F(DebugFpsCounterTest, TapsStepOffFpsOnlyAllInfoAndBackToOff) {
    Boot("Title");
    ASSERT_TRUE(Driver()->Button()->ActiveInHierarchy());
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::Off);

    TapButton();
    EXPECT_EQ(Driver()->debugType, DebugFpsCounter::DebugType::FPSOnly);
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::On);
    EXPECT_FALSE(Counter()->IsDeviceInfoVisible());
    EXPECT_NE(Counter()->Text().find("FPS"), std::string::npos);
    EXPECT_EQ(Counter()->Text().find("Renderer"), std::string::npos);

    TapButton();
    EXPECT_EQ(Driver()->debugType, DebugFpsCounter::DebugType::AllInfo);
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::On);
    EXPECT_TRUE(Counter()->IsDeviceInfoVisible());
    for (const char* part : {"Renderer:", "GL:", "drawable 540 x 960", "CPU cores:", "Build:"})
        EXPECT_NE(Counter()->Text().find(part), std::string::npos) << part;

    TapButton();
    EXPECT_EQ(Driver()->debugType, DebugFpsCounter::DebugType::Disable);
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::Off);
    EXPECT_FALSE(Counter()->IsDeviceInfoVisible());
    EXPECT_FALSE(Counter()->Panel()->ActiveInHierarchy());
}

// A real device's facts, as long as they come (a laptop's GPU and driver).
engine::SystemInfo LongFacts() {
    engine::SystemInfo facts;
    facts.graphicsDeviceName = "Mesa Intel(R) UHD Graphics 620 (KBL GT2) with a long driver name";
    facts.graphicsDeviceVersion = "4.6 (Core Profile) Mesa 22.3.6 (git-1234567890abcdef)";
    facts.windowWidth = 540;
    facts.windowHeight = 960;
    facts.processorCount = 8;
    facts.buildType = "Debug (address and undefined-behaviour sanitizers)";
    return facts;
}

class FpsPanelShapeTest : public DebugFpsCounterTest,
                          public ::testing::WithParamInterface<ScreenCase> {};

// With every device fact shown, each line lies inside the panel and the panel
// on the screen: a long line wraps instead of running past the edge.
TEST_P(FpsPanelShapeTest, DeviceFactsStayInsideThePanelAndThePanelOnScreen) {
    world.screen.width = GetParam().width;
    world.screen.height = GetParam().height;
    Boot("Title");
    Counter()->SetDeviceFacts(LongFacts());
    TapButton();
    TapButton();
    ASSERT_TRUE(Counter()->IsDeviceInfoVisible());
    Step();
    ASSERT_NE(Counter()->Text().find("with a long driver name"), std::string::npos);
    for (const layout_check::Fault& f : layout_check::Check(world))
        ADD_FAILURE() << layout_check::Describe(f);
}

INSTANTIATE_TEST_SUITE_P(Screens, FpsPanelShapeTest,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960, 0},
                                           ScreenCase{"Tall443x960", 443, 960, 0},
                                           ScreenCase{"Tall1080x2400", 1080, 2400, 0},
                                           ScreenCase{"Tablet768x1024", 768, 1024, 0}),
                         CaseName());

TEST_F(DebugFpsCounterTest, TheCounterStaysOnAcrossSceneLoads) {
    Boot("Title");
    TapButton();
    world.LoadScene("TestMenu");
    Step(3);
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::On);
    EXPECT_TRUE(Counter()->Panel()->ActiveInHierarchy());
}

TEST_F(DebugFpsCounterTest, AShippingBuildNeverShowsTheButton) {
    engine::ScopedDevelopmentBuild shipping(false);
    Boot("Title");
    ASSERT_TRUE(Driver()->isShowFPSDebugButon);  // the scene asks for it ...
    EXPECT_FALSE(Driver()->isDevelopment);
    EXPECT_FALSE(Driver()->Button()->ActiveInHierarchy());  // ... the build says no
    Tap(ButtonRect().Center());
    Driver()->OnClickFpsButton();
    EXPECT_EQ(Driver()->debugType, DebugFpsCounter::DebugType::Disable);
    EXPECT_EQ(Counter()->GetOperationMode(), Mode::Off);
}

}  // namespace
