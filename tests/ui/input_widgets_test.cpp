/*
 * Drives the UI input components with a scripted pointer and hand-stepped frames, then checks the
 * events, clicks and object states that follow. A press, move or release is only scripted state
 * until the next step, so the tests step the world before they look at the result. Timing is
 * checked by counting frames. Where a component reads its fields as it starts, the test makes it
 * between BeginConstruction and EndConstruction, so the fields are filled in first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_test_util.h"
#include "support/case_name.h"
#include "ui/button_extention.h"
#include "ui/input_event_adapter.h"
#include "ui/long_press_button.h"
#include "ui/long_press_event.h"
#include "ui/tab_controller.h"

namespace {

// Frames of 1/30 s, as on a slow phone.
class LongPressTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    void StepAt30(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 30.0);
    }
    engine::Canvas* canvas = nullptr;
    std::vector<std::string> events;
    // Frame count just after the press was handled, the zero point for begin@N. The listener reads
    // it when the event fires, so it has to be set before the hold can complete.
    int pressFrame = 0;
};

// The two halves share one button, so the second also shows that the first left no state behind.
// The exact list comparison matters: a short press must raise only press, and a long one must
// raise begin and end without a press.
TEST_F(LongPressTest, ShortAndLongPressesRaiseTheirEvents) {
    engine::UIImage* image = ImageBox(canvas, "b", 0, 0, 100, 100);
    auto* button = image->gameObject().AddComponent<LongPressButton>();
    button->PressEvent.AddListener([&] { events.push_back("press"); });
    button->BegineLongPressEvent.AddListener(
        [&] { events.push_back("begin@" + std::to_string(world.time.frameCount - pressFrame)); });
    button->EndLongPressEvent.AddListener([&] { events.push_back("end"); });

    engine::ScriptedPointer::Press({50, 50});
    StepAt30(1);
    pressFrame = world.time.frameCount;
    // With the press frame this makes 27 frames, 27/30 = 0.9 s, just under the full second, so the
    // hold must not count as long.
    StepAt30(26);  // 0.9 s held
    engine::ScriptedPointer::Release();
    StepAt30(1);
    EXPECT_EQ(events, (std::vector<std::string>{"press"}));
    EXPECT_FALSE(button->IsLongTap);

    events.clear();
    engine::ScriptedPointer::Press({50, 50});
    StepAt30(1);
    pressFrame = world.time.frameCount;
    // 32 frames after the press frame reach past frame 30, where the event is due. IsLongTap is
    // checked before the release because the release clears it again.
    StepAt30(32);  // 1.1 s held
    EXPECT_TRUE(button->IsLongTap);
    engine::ScriptedPointer::Release();
    StepAt30(1);
    // 30 frames of 1/30 s after the press frame make the full second.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@30", "end"}));
    EXPECT_FALSE(button->IsLongTap);
}

TEST_F(LongPressTest, LeavingTheButtonCancelsTheHoldSilently) {
    engine::UIImage* image = ImageBox(canvas, "b", 0, 0, 100, 100);
    auto* button = image->gameObject().AddComponent<LongPressButton>();
    button->PressEvent.AddListener([&] { events.push_back("press"); });
    button->BegineLongPressEvent.AddListener([&] { events.push_back("begin"); });
    engine::ScriptedPointer::Press({50, 50});
    StepAt30(10);
    engine::ScriptedPointer::MoveTo({500, 500});
    // 10 + 40 = 50 frames is well over the 30 that a hold needs, so a timer that kept running
    // after the pointer left would have fired by now.
    StepAt30(40);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button->MonitorTimeRoutine);
    // The release still reaches the pressed button: a short press now.
    engine::ScriptedPointer::Release();
    StepAt30(1);
    EXPECT_EQ(events, (std::vector<std::string>{"press"}));
}

// Two components on one object see the same pointer: the plain button and the long press. clicks
// runs on over both halves, so a count that is still 1 at the end means the second release added
// no click.
TEST_F(LongPressTest, FiredLongPressTakesTheClickAwayFromTheControl) {
    int clicks = 0;
    engine::Button* button = ButtonBox(canvas, "b", 0, 0, 100, 100, &clicks);
    auto* longPress = button->gameObject().AddComponent<app_system::LongPressEvent>();
    longPress->OnLongPress.AddListener([&] { events.push_back("long"); });
    longPress->OnRelease.AddListener([&] { events.push_back("release"); });

    // Released early: only the release, and the button clicks.
    engine::ScriptedPointer::Press({50, 50});
    StepAt30(10);
    engine::ScriptedPointer::Release();
    // The extra 40 frames give a timer that outlived the release the chance to fire. The release
    // count is only a lower bound here, while the held case below demands exactly one.
    StepAt30(40);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "long"), 0);
    EXPECT_GE(std::count(events.begin(), events.end(), "release"), 1);

    // Held past the duration: the long press fires, the button lets go and
    // does not click; lifting the finger still reports the release.
    events.clear();
    engine::ScriptedPointer::Press({50, 50});
    StepAt30(1);
    EXPECT_TRUE(button->IsPressed());
    // 1 + 35 frames are 1.2 s of holding. The button was seen pressed after the first of them, so
    // its letting go comes from the long press and not from a press that never arrived.
    StepAt30(35);
    EXPECT_EQ(events, (std::vector<std::string>{"long"}));
    EXPECT_FALSE(button->IsPressed());
    engine::ScriptedPointer::Release();
    StepAt30(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"long", "release"}));
}

// One screen density and the drag threshold expected for it. PrintTo is a friend so that
// googletest finds it by argument lookup and prints the name instead of raw bytes.
struct DpiCase {
    const char* name;
    float dpi;
    int threshold;
    friend void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }
};
class InputEventAdapterTest : public UiTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(InputEventAdapterTest, DragThresholdScalesWithDensity) {
    engine::EventSystem& events = engine::EventSystem::Current();
    auto* adapter =
        engine::CreateGameObject("adapter")->AddComponent<app_system::InputEventAdapter>();
    // The event system is handed over after the component was made, so the threshold checked here
    // comes from the explicit call below.
    adapter->inputEvents = &events;
    adapter->SetPixelDragThreshold(GetParam().dpi);
    EXPECT_EQ(events.pixelDragThreshold, GetParam().threshold);
    // The other half-way case rounds down to its even neighbour: 5 x 0.5 = 2.5 -> 2.
    adapter->dpiDragScaleFactor = 5;
    adapter->SetPixelDragThreshold(120);
    EXPECT_EQ(events.pixelDragThreshold, 2);
}

// The expected values follow 7 x dpi / 240, rounded with halves going to the even neighbour. 480
// gives 14; 120 gives 3.5, which becomes 4; 103 gives about 3.004, which becomes 3, where rounding
// up would give 4. A dpi of 0 counts as unknown and yields the same 7 as 240.
INSTANTIATE_TEST_SUITE_P(Densities, InputEventAdapterTest,
                         ::testing::Values(DpiCase{"Dpi240", 240, 7}, DpiCase{"Dpi480", 480, 14},
                                           DpiCase{"UnknownDpi", 0, 7}, DpiCase{"Dpi120", 120, 4},
                                           DpiCase{"Dpi103RoundsDown", 103, 3}),
                         CaseName());

TEST_F(UiTest, InputEventAdapterSetsUpAtCreation) {
    // The density has to be in place before the adapter is made, because no explicit threshold
    // call follows: 7 x 480 / 240 = 14 must come from its own set-up.
    world.screen.dpi = 480;
    engine::EventSystem& events = engine::EventSystem::Current();
    world.BeginConstruction();
    auto* adapter =
        engine::CreateGameObject("adapter")->AddComponent<app_system::InputEventAdapter>();
    adapter->inputEvents = &events;
    world.EndConstruction();
    EXPECT_EQ(events.pixelDragThreshold, 14);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    // Without an event system it only switches multi-touch off.
    auto* bare = engine::CreateGameObject("bare")->AddComponent<app_system::InputEventAdapter>();
    // 960 dpi would give 28, so a threshold still at 14 shows that an adapter with no event system
    // leaves the current one alone.
    bare->SetPixelDragThreshold(960);
    EXPECT_EQ(events.pixelDragThreshold, 14);
}

// Builds three tabs whose buttons are 100 wide and start at x = 0, 200 and 400. The page of tab 1
// is the one shown at the start, and the controller has to work out the selected tab from that.
// The list is filled inside the construction brackets, so it is complete when the controller
// starts.
class TabControllerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        world.BeginConstruction();
        controller = engine::CreateGameObject("tabs")->AddComponent<app_system::TabController>();
        controller->tabContents.emplace();
        for (int i = 0; i < 3; ++i) {
            app_system::TabController::TabContent tab;
            tab.tabButton = ButtonBox(canvas, "tab", 200.0f * i, 0, 100, 100, nullptr);
            tab.targetContent = Box(canvas, "page", 0, 500, 10, 10);
            tab.targetContent->gameObject().SetActive(i == 1);
            // Tab 0 gets no selected look, so selectedTab stays unset there and the tests must not
            // follow it.
            if (i != 0) {
                tab.selectedTab = Box(canvas, "selected", 200.0f * i, 0, 100, 100);
            }
            controller->tabContents->push_back(tab);
        }
        world.EndConstruction();
        Step();
    }
    // Does no bounds check, and the reference points into the vector, so it holds only while the
    // list does not grow.
    const app_system::TabController::TabContent& Tab(int i) {
        return (*controller->tabContents)[i];
    }
    bool PageShown(int i) { return Tab(i).targetContent->gameObject().ActiveSelf(); }

    engine::Canvas* canvas = nullptr;
    app_system::TabController* controller = nullptr;
};

TEST_F(TabControllerTest, ShownPageMarksItsTabAndAClickSwitchesPages) {
    EXPECT_FALSE(Tab(1).tabButton->interactable);
    EXPECT_FALSE(Tab(1).tabButton->gameObject().ActiveSelf());  // its selected look instead
    EXPECT_TRUE(Tab(1).selectedTab->gameObject().ActiveSelf());
    EXPECT_TRUE(Tab(0).tabButton->interactable);
    EXPECT_TRUE(Tab(2).tabButton->interactable);
    EXPECT_FALSE(Tab(2).selectedTab->gameObject().ActiveSelf());

    // x = 450 falls in the third button, which spans 400 to 500. Tab 1 must come back fully:
    // interactable and visible again.
    Tap({450, 50});  // third tab
    EXPECT_FALSE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_TRUE(PageShown(2));
    EXPECT_TRUE(Tab(0).tabButton->interactable);
    EXPECT_TRUE(Tab(1).tabButton->interactable);
    EXPECT_TRUE(Tab(1).tabButton->gameObject().ActiveSelf());
    EXPECT_FALSE(Tab(2).tabButton->interactable);
    EXPECT_TRUE(Tab(2).selectedTab->gameObject().ActiveSelf());

    // A tab without a selected look stays visible, only inert.
    Tap({50, 50});
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(Tab(0).tabButton->interactable);
    EXPECT_TRUE(Tab(0).tabButton->gameObject().ActiveSelf());
}

// Without a list (or with an empty one) the controller starts quietly; the
// test build checks every access to an absent list.
TEST_F(UiTest, TabControllerWithoutTabsDoesNothing) {
    // Capture begins before the controllers are made, so that messages from their creation are
    // counted as well.
    engine::LogCapture log;
    engine::CreateGameObject("absent")->AddComponent<app_system::TabController>();
    engine::CreateGameObject("empty")
        ->AddComponent<app_system::TabController>()
        ->tabContents.emplace();
    Step(2);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// Each condition is broken alone and restored before the next, so every false has a single cause:
// a null button, interactable off, the component disabled, its object inactive, or its canvas
// inactive. The last call passes a Ref, which covers that way of calling too.
TEST_F(UiTest, ButtonExtentionEnabled) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Button* button = ButtonBox(canvas, "b", 0, 0, 10, 10, nullptr);
    EXPECT_TRUE(ButtonExtention::Enabled(button));
    EXPECT_FALSE(ButtonExtention::Enabled(nullptr));
    button->interactable = false;
    EXPECT_FALSE(ButtonExtention::Enabled(button));
    button->interactable = true;
    button->SetEnabled(false);
    EXPECT_FALSE(ButtonExtention::Enabled(button));
    button->SetEnabled(true);
    button->gameObject().SetActive(false);
    EXPECT_FALSE(ButtonExtention::Enabled(button));
    button->gameObject().SetActive(true);
    canvas->gameObject().SetActive(false);  // inactive in the hierarchy
    EXPECT_FALSE(ButtonExtention::Enabled(engine::Ref<engine::Button>(button)));
}

}  // namespace
