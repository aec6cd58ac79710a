#include <gtest/gtest.h>

#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/ui_test_util.h"
#include "support/case_name.h"
#include "ui/unsafe_area_anchor.h"
#include "ui/unsafe_area_mask.h"

namespace {

// The mask's scene: a canvas with the two bars at the screen edges and a
// reference rectangle `distance` pixels in from the left.
class UnsafeAreaTest : public UiTest {
  protected:
    UnsafeAreaMask* BuildMask(float distancePixels, float scaleFactor = 1.0f) {
        maskCanvas = MakeCanvas("MaskCanvas", 10);
        maskCanvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        maskCanvas->scaleFactor = scaleFactor;
        world.BeginConstruction();
        engine::GameObject* o = engine::CreateUIObject("Mask", &maskCanvas->transform());
        o->GetComponent<engine::RectTransform>()->Stretch();
        mask = o->AddComponent<UnsafeAreaMask>();
        mask->canvas = maskCanvas;
        mask->leftMask = LeftBar(o);
        mask->RightMask = RightBar(o);
        engine::RectTransform* origin =
            Box(maskCanvas, "Origin", distancePixels / scaleFactor, 0, 10, 10);
        mask->origineTrans = origin;
        world.EndConstruction();
        return mask;
    }
    engine::UIImage* LeftBar(engine::GameObject* parent) {
        engine::UIImage* bar =
            ImageBox(parent->GetComponent<engine::RectTransform>(), "Left", 0, 0, 0, 0);
        auto* rt = bar->rectTransform();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {5, 0};
        return bar;
    }
    engine::UIImage* RightBar(engine::GameObject* parent) {
        engine::UIImage* bar =
            ImageBox(parent->GetComponent<engine::RectTransform>(), "Right", 0, 0, 0, 0);
        auto* rt = bar->rectTransform();
        rt->anchorMin = {1, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {1, 0.5f};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {5, 0};
        return bar;
    }
    // A content canvas with a stretched, a left-anchored, a right-anchored and
    // a centred rectangle, under an anchor that adjusts its children.
    void BuildContent() {
        content = MakeCanvas("Content");
        world.BeginConstruction();
        content->gameObject().AddComponent<UnsafeAreaAnchor>();
        stretched = engine::CreateUIObject("Stretched", &content->transform())
                        ->GetComponent<engine::RectTransform>();
        stretched->Stretch(10, 0, 10, 0);
        left = Box(content, "Left", 20, 0, 100, 100);
        right = Box(content, "Right", -120, 0, 100, 100);
        right->anchorMin = right->anchorMax = {1, 0};
        centred = Box(content, "Centre", 0, 0, 100, 100);
        centred->anchorMin = centred->anchorMax = {0.5f, 0.5f};
        world.EndConstruction();
    }

    engine::Canvas* maskCanvas = nullptr;
    UnsafeAreaMask* mask = nullptr;
    engine::Canvas* content = nullptr;
    engine::RectTransform *stretched = nullptr, *left = nullptr, *right = nullptr,
                          *centred = nullptr;
};

struct WidthCase {
    const char* name;
    float distance;  // pixels
    float scale;
    float width;  // canvas units
    bool masked;
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
};

class MaskWidthTest : public UnsafeAreaTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(MaskWidthTest, BarWidthIsTheDistanceInCanvasUnits) {
    const WidthCase& c = GetParam();
    BuildMask(c.distance, c.scale);
    Step();
    EXPECT_EQ(mask->IsMasked(), c.masked);
    EXPECT_FLOAT_EQ(mask->maskWidth, c.width);
    EXPECT_FLOAT_EQ(mask->MaskWidth(), c.masked ? c.width : 0.0f);
    if (c.masked) {
        EXPECT_FLOAT_EQ(mask->leftMask->rectTransform()->sizeDelta.x, c.width);
        EXPECT_FLOAT_EQ(mask->RightMask->rectTransform()->sizeDelta.x, c.width);
        EXPECT_EQ(mask->leftMask->rectTransform()->sizeDelta.y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, MaskWidthTest,
                         ::testing::Values(WidthCase{"NoDistance", 0, 1, 0, false},
                                           WidthCase{"UnderAPixel", 0.5f, 1, 0.5f, false},
                                           WidthCase{"Negative", -3, 1, -3, true},
                                           WidthCase{"HalvedByScale2", 60, 2, 30, true},
                                           WidthCase{"Pixels44AtScale1", 44, 1, 44, true}),
                         CaseName());

TEST_F(UnsafeAreaTest, ViewPortWidthIsTheBarsShareOfTheScreen) {
    world.screen.width = 1200;
    BuildMask(60, 2);
    Step();
    EXPECT_FLOAT_EQ(mask->MaskViewPortWidth(), 0.05f);
    EXPECT_EQ(UnsafeAreaMask::Instance(), mask);
}

TEST_F(UnsafeAreaTest, AnchorsPullContentInByTheBarWidth) {
    BuildMask(40);
    BuildContent();
    Step();
    EXPECT_FLOAT_EQ(stretched->GetScreenRect().x, 50);
    EXPECT_FLOAT_EQ(stretched->GetScreenRect().XMax(), 1080 - 50);
    EXPECT_FLOAT_EQ(left->GetScreenRect().x, 60);
    EXPECT_FLOAT_EQ(right->GetScreenRect().x, 1080 - 120 - 40);
    EXPECT_FLOAT_EQ(centred->GetScreenRect().x, 540);
    EXPECT_FLOAT_EQ(content->gameObject().GetComponent<UnsafeAreaAnchor>()->padding, 40);
    // Once only.
    Step(3);
    EXPECT_FLOAT_EQ(left->GetScreenRect().x, 60);
}

TEST_F(UnsafeAreaTest, NoMaskOrMaskOffMovesNothing) {
    BuildContent();
    Step();
    EXPECT_FLOAT_EQ(left->GetScreenRect().x, 20);
    BuildMask(0);
    BuildContent();  // new anchors, the mask switches itself off
    Step();
    EXPECT_FALSE(mask->IsMasked());
    EXPECT_FLOAT_EQ(left->GetScreenRect().x, 20);
    EXPECT_FLOAT_EQ(stretched->GetScreenRect().x, 10);
}

TEST_F(UnsafeAreaTest, AnchorsActOnlyWhereACanvasIsFound) {
    BuildMask(40);
    engine::Canvas* canvas = MakeCanvas("Other");
    world.BeginConstruction();
    // Self-only under a plain panel: the parent is no canvas.
    engine::RectTransform* panel = Box(canvas, "Panel", 0, 0, 1080, 1920);
    engine::RectTransform* selfOnly = Box(panel, "SelfOnly", 20, 0, 10, 10);
    selfOnly->gameObject().AddComponent<UnsafeAreaAnchor>()->IsSelfOnly = true;
    // Children mode on an object that is no canvas.
    engine::RectTransform* holder = Box(canvas, "Holder", 0, 0, 1080, 1920);
    holder->gameObject().AddComponent<UnsafeAreaAnchor>();
    engine::RectTransform* child = Box(holder, "Child", 20, 0, 10, 10);
    // Self-only directly under the canvas: moved.
    engine::RectTransform* direct = Box(canvas, "Direct", 20, 0, 10, 10);
    direct->gameObject().AddComponent<UnsafeAreaAnchor>()->IsSelfOnly = true;
    world.EndConstruction();
    Step();
    EXPECT_FLOAT_EQ(selfOnly->GetScreenRect().x, 20);
    EXPECT_FLOAT_EQ(child->GetScreenRect().x, 20);
    EXPECT_FLOAT_EQ(direct->GetScreenRect().x, 60);
}

TEST_F(UnsafeAreaTest, NotchedPhoneTurnsTheMaskOnThroughTheSafeArea) {
    // The scene puts the reference rectangle on the safe area's left edge.
    world.screen.width = 1125;
    world.screen.height = 2436;
    world.screen.safeArea = {132, 0, 861, 2436};  // landscape-style side cut-outs
    maskCanvas = MakeCanvas("MaskCanvas", 10);
    world.BeginConstruction();
    engine::GameObject* safe = engine::CreateUIObject("Safe", &maskCanvas->transform());
    safe->AddComponent<engine::SafeAreaFitter>();
    engine::RectTransform* origin =
        Box(safe->GetComponent<engine::RectTransform>(), "Origin", 0, 0, 10, 10);
    engine::GameObject* o = engine::CreateUIObject("Mask", &maskCanvas->transform());
    o->GetComponent<engine::RectTransform>()->Stretch();
    mask = o->AddComponent<UnsafeAreaMask>();
    mask->canvas = maskCanvas;
    mask->leftMask = LeftBar(o);
    mask->RightMask = RightBar(o);
    mask->origineTrans = origin;
    world.EndConstruction();
    Step();
    ASSERT_TRUE(mask->IsMasked());
    EXPECT_NEAR(mask->MaskWidth(), 132 / maskCanvas->ScaleFactor(), 1e-3f);
    EXPECT_NEAR(mask->leftMask->rectTransform()->GetScreenRect().width, 132, 1e-3f);
    EXPECT_NEAR(mask->MaskViewPortWidth(), 132.0f / 1125.0f, 1e-5f);
}

}  // namespace
