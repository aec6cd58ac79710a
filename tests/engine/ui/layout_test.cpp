#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/safe_area_fitter.h"
#include "support/case_name.h"
#include "ui_test_util.h"

using engine::Rect;
using engine::RectTransform;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 2e-3f);
    EXPECT_NEAR(r.y, y, 2e-3f);
    EXPECT_NEAR(r.width, w, 2e-3f);
    EXPECT_NEAR(r.height, h, 2e-3f);
}

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float expected;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, BlendsWidthAndHeightRatiosGeometrically) {
    const ScaleCase& c = GetParam();
    world.screen.width = c.width;
    world.screen.height = c.height;
    engine::Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    // The canvas covers the screen whatever the scale.
    ExpectRect(canvas->rectTransform()->GetScreenRect(), 0, 0, c.width, c.height);
    ExpectRect(canvas->rectTransform()->rect(), -c.width / (2 * c.expected),
               -c.height / (2 * c.expected), c.width / c.expected, c.height / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference1080x1920", 1080, 1920, 0.0f, 1.0f},
                      ScaleCase{"Half540x960", 540, 960, 0.0f, 0.5f},
                      ScaleCase{"Tall1080x2400ByWidth", 1080, 2400, 0.0f, 1.0f},
                      ScaleCase{"Tall1080x2400ByHeight", 1080, 2400, 1.0f, 1.25f},
                      // twice as wide, as tall: halfway is sqrt(2)
                      ScaleCase{"Wide2160x1920Halfway", 2160, 1920, 0.5f, 1.41421356f}),
    CaseName());

struct ExpandCase {
    const char* name;
    int width, height;
    float expected;
};
// Printed by its name in test listings.
void PrintTo(const ExpandCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasExpandTest : public UiTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(CanvasExpandTest, TheWholeReferenceAreaShowsOnEveryScreen) {
    const ExpandCase& c = GetParam();
    world.screen.width = c.width;
    world.screen.height = c.height;
    engine::Canvas* canvas = MakeCanvas();
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas->matchWidthOrHeight = 0.7f;  // not used in this mode
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    const Rect r = canvas->rectTransform()->rect();
    EXPECT_GE(r.width, 1080 - 1e-2f);
    EXPECT_GE(r.height, 1920 - 1e-2f);
    EXPECT_TRUE(std::abs(r.width - 1080) < 1e-2f || std::abs(r.height - 1920) < 1e-2f)
        << "one side matches the reference";
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasExpandTest,
                         ::testing::Values(ExpandCase{"Phone9x16", 540, 960, 0.5f},
                                           ExpandCase{"Phone19x9", 443, 960, 443.0f / 1080},
                                           ExpandCase{"DesktopWide", 1280, 720, 0.375f},
                                           ExpandCase{"Square", 1000, 1000, 1000.0f / 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ConstantPixelSizeUsesTheGivenFactor) {
    engine::Canvas* canvas = MakeCanvas();
    canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    RectTransform* box = Box(canvas, "b", 10, 20, 30, 40);
    // Canvas is 540 x 960 units; its lower-left corner is the screen's.
    ExpectRect(box->GetScreenRect(), 20, 40, 60, 80);
}

TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    engine::Canvas* canvas = MakeCanvas();
    // Stretched over the canvas, inset 100 left, 50 bottom, 20 right, 10 top.
    engine::GameObject* panelObject = engine::CreateUIObject("panel", &canvas->transform());
    RectTransform* panel = panelObject->GetComponent<RectTransform>();
    panel->Stretch(100, 50, 20, 10);
    ExpectRect(panel->GetScreenRect(), 100, 50, 960, 1860);
    EXPECT_FLOAT_EQ(panel->Left(), 100);
    EXPECT_FLOAT_EQ(panel->Right(), 20);
    EXPECT_FLOAT_EQ(panel->Top(), 10);
    EXPECT_FLOAT_EQ(panel->Bottom(), 50);

    // Top-right anchored child with a centred pivot.
    RectTransform* badge =
        engine::CreateUIObject("badge", &panelObject->transform)->GetComponent<RectTransform>();
    badge->anchorMin = badge->anchorMax = {1, 1};
    badge->pivot = {0.5f, 0.5f};
    badge->anchoredPosition = {-50, -40};
    badge->sizeDelta = {60, 20};
    ExpectRect(badge->GetScreenRect(), 100 + 960 - 50 - 30, 50 + 1860 - 40 - 10, 60, 20);

    // Offsets move edges without moving the others.
    panel->SetOffsetMin({200, 50});
    panel->SetOffsetMax({-20, -110});
    ExpectRect(panel->GetScreenRect(), 200, 50, 860, 1760);
    // The child follows its parent's new corner.
    ExpectRect(badge->GetScreenRect(), 200 + 860 - 80, 50 + 1760 - 50, 60, 20);
    // The rectangle is relative to the pivot, in canvas units.
    ExpectRect(panel->rect(), -430, -880, 860, 1760);
}

TEST_F(UiTest, TransformMovesAndScalesAreKeptByLayout) {
    engine::Canvas* canvas = MakeCanvas();
    canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    RectTransform* box = Box(canvas, "b", 10, 10, 50, 50);
    box->ForceUpdate();
    // A tween or animation moving the transform: the layout keeps the move.
    box->transform().localPosition.x += 5;
    Step();
    EXPECT_FLOAT_EQ(box->anchoredPosition.x, 15);
    ExpectRect(box->GetScreenRect(), 30, 20, 100, 100);
    // Scale about the pivot (lower-left here) shows in the screen rectangle.
    box->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(box->GetScreenRect(), 30, 20, 50, 50);
    // World positions of UI objects are screen pixels.
    EXPECT_FLOAT_EQ(box->transform().GetPosition().x, 30);
}

TEST_F(UiTest, ScreenResizeRelaysOutAtTheNextFrame) {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* right = Box(canvas, "r", 0, 0, 100, 100);
    right->anchorMin = right->anchorMax = {1, 0};
    right->pivot = {1, 0};
    Step();
    ExpectRect(right->GetScreenRect(), 980, 0, 100, 100);
    world.screen.width = 540;
    world.screen.height = 960;
    Step();
    // Scale 0.5: the element is half as big and stays in the corner.
    ExpectRect(right->GetScreenRect(), 490, 0, 50, 50);
}

TEST_F(UiTest, SafeAreaFitterFollowsTheReportedSafeArea) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* safe = engine::CreateUIObject("safe", &canvas->transform());
    safe->AddComponent<engine::SafeAreaFitter>();
    RectTransform* rt = safe->GetComponent<RectTransform>();
    ExpectRect(rt->GetScreenRect(), 0, 0, 1080, 1920);
    world.screen.safeArea = {60, 40, 960, 1800};
    ExpectRect(rt->GetScreenRect(), 60, 40, 960, 1800);
    EXPECT_EQ(engine::Screen::SafeArea(), (engine::ScreenRect{60, 40, 960, 1800}));
}

class LayoutGroupTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        row = Box(canvas, "row", 0, 0, 1000, 200);
        group = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        group->spacing = 10;
        group->padding.left = 20;
        group->childForceExpandWidth = false;
        for (float w : {100.0f, 200.0f, 300.0f}) items.push_back(Box(row, "item", 0, 0, w, 50));
    }
    float LeftOf(int i) { return items[i]->GetScreenRect().x; }

    engine::Canvas* canvas = nullptr;
    RectTransform* row = nullptr;
    engine::HorizontalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(LayoutGroupTest, PlacesChildrenSideBySideAndRebuildsWhenSwitchedBackOn) {
    Step();
    EXPECT_FLOAT_EQ(LeftOf(0), 20);
    EXPECT_FLOAT_EQ(LeftOf(1), 130);
    EXPECT_FLOAT_EQ(LeftOf(2), 340);
    // Upper-left alignment: children hang from the top padding.
    EXPECT_FLOAT_EQ(items[0]->GetScreenRect().YMax(), 200);

    group->SetEnabled(false);
    items[0]->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    Step();
    EXPECT_FLOAT_EQ(LeftOf(1), 130);  // left as it was while switched off
    group->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(LeftOf(1), 430);
    EXPECT_FLOAT_EQ(LeftOf(2), 640);

    // An inactive child takes no slot.
    items[1]->gameObject().SetActive(false);
    group->Rebuild();
    EXPECT_FLOAT_EQ(LeftOf(2), 430);
}

TEST_F(LayoutGroupTest, ExpandingSharesSpareWidthAndCentringOffsetsTheRow) {
    group->childAlignment = engine::TextAnchor::MiddleCenter;
    Step();
    // Total 620 of 980 available: 180 on each side after the padding.
    EXPECT_FLOAT_EQ(LeftOf(0), 20 + 180);
    EXPECT_FLOAT_EQ(items[0]->GetScreenRect().y, 75);
    group->childForceExpandWidth = true;
    group->childControlWidth = true;
    Step();
    // Spare 360 shared: each child gains 120.
    EXPECT_FLOAT_EQ(items[0]->GetScreenRect().width, 220);
    EXPECT_FLOAT_EQ(LeftOf(2), 20 + 220 + 10 + 320 + 10);
}

TEST_F(LayoutGroupTest, ScaledWidthsWhenAsked) {
    group->childScaleWidth = true;
    items[0]->transform().localScale = {0.5f, 1, 1};
    Step();
    EXPECT_FLOAT_EQ(LeftOf(1), 20 + 50 + 10);
}

}  // namespace

namespace {

class LabelFitTest : public UiTest {
  protected:
    GameFontForTests font;
};

// A word wider than its label: broken inside without shrink-to-fit, shrunk onto
// one line with it (measured as the label lays itself out).
TEST_F(LabelFitTest, ShrinkToFitShrinksAWordWiderThanTheLabelInsteadOfBreakingIt) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* box = Box(canvas, "label", 100, 1000, 300, 400);
    auto* label = box->gameObject().AddComponent<engine::Label>();
    ASSERT_TRUE(label->GetFont());
    label->text = "Electrodomésticos";
    label->fontSize = 60;
    const float oneLine = label->GetFont()->GetMetrics(60).lineHeight;
    const float broken = label->PreferredHeight(300);
    EXPECT_GT(broken, 1.5f * oneLine);

    label->shrinkToFit = true;
    const float fitted = label->PreferredHeight(300);
    EXPECT_LT(fitted, oneLine * 0.8f);
    EXPECT_GT(fitted,
              label->GetFont()->GetMetrics(static_cast<int>(label->minFontSize)).lineHeight);
    label->shrinkToFit = false;
    EXPECT_FLOAT_EQ(label->PreferredHeight(300), broken);

    // Words that fit keep their size, on as many lines as they need.
    label->shrinkToFit = true;
    label->text = "Ropa limpia y seca";
    const float fits = label->PreferredHeight(300);
    label->shrinkToFit = false;
    EXPECT_FLOAT_EQ(fits, label->PreferredHeight(300));
    EXPECT_GT(fits, 1.5f * oneLine);
}

}  // namespace
