#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/batch2d.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "ui_test_util.h"

namespace {

TEST_F(UiTest, ToggleRaisesItsEventOnlyWhenTheValueChanges) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UIImage* back = ImageBox(canvas, "toggle", 0, 0, 100, 100);
    engine::UIImage* mark = ImageBox(back, "mark", 10, 10, 80, 80);
    auto* toggle = back->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = mark;
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_TRUE(toggle->isOn);
    toggle->SetIsOn(true);
    EXPECT_TRUE(values.empty());
    Tap({50, 50});  // the mark is hit; the toggle above it takes the click
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(mark->CrossFadeColor().a, 0.0f);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    toggle->interactable = false;
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn);
}

class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        view = Box(canvas, "view", 100, 100, 400, 400);
        view->gameObject().AddComponent<engine::UIImage>();
        view->gameObject().AddComponent<engine::RectMask>();
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        // Content hangs from the view's top edge, 1000 tall.
        content = engine::CreateUIObject("content", &view->transform())
                      ->GetComponent<engine::RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
        button = ButtonBox(content, "button", 0, 0, 400, 1000, &clicks);
        // Stretch the button over the content.
        button->gameObject().GetComponent<engine::RectTransform>()->Stretch();
    }
    float ContentTop() { return content->GetScreenRect().YMax(); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, NormalizedPositionMapsTopToOneAndBottomToZero) {
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentTop(), 500 + 600, 1e-3f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentTop(), 500 + 300, 1e-3f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(ContentTop(), 500, 1e-3f);
    // A content shorter than the view stays put.
    content->sizeDelta.y = 100;
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step(30);
    EXPECT_NEAR(ContentTop(), 500, 0.5f);
}

TEST_F(ScrollTest, DragScrollsWithInertiaAndCancelsTheClick) {
    engine::ScriptedPointer::Press({300, 200});
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::ScriptedPointer::MoveTo({300, 200 + 20.0f * i});
        Step();
    }
    // Follows the finger 1:1 from where the drag began (after the first 20 px).
    EXPECT_NEAR(ContentTop(), 680, 1e-3f);
    engine::ScriptedPointer::Release();
    Step();
    const float atRelease = ContentTop();
    Step(10);
    EXPECT_GT(ContentTop(), atRelease + 10);  // keeps gliding
    Step(600);
    const float settled = ContentTop();
    Step(10);
    EXPECT_FLOAT_EQ(ContentTop(), settled);  // and comes to rest
    EXPECT_LE(settled, 500 + 600 + 0.5f);    // inside the limits
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ScrollTest, MovesBelowTheDragThresholdStillClick) {
    engine::EventSystem::Current().pixelDragThreshold = 10;
    engine::ScriptedPointer::Press({300, 200});
    Step();
    engine::ScriptedPointer::MoveTo({300, 209});
    Step();
    engine::ScriptedPointer::Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(ContentTop(), 500, 1e-3f);
}

TEST_F(ScrollTest, ElasticOverscrollSpringsBack) {
    engine::ScriptedPointer::Press({300, 400});
    Step();
    engine::ScriptedPointer::MoveTo({300, 390});  // the drag begins
    Step();
    engine::ScriptedPointer::MoveTo({300, 190});  // pulls the top down past the limit
    Step();
    EXPECT_LT(ContentTop(), 500);
    EXPECT_GT(ContentTop(), 300);  // resisted, not 1:1
    engine::ScriptedPointer::Release();
    Step(120);
    EXPECT_NEAR(ContentTop(), 500, 0.5f);
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::ScriptedPointer::Press({300, 400});
    Step();
    engine::ScriptedPointer::MoveTo({300, 390});
    Step();
    engine::ScriptedPointer::MoveTo({300, 190});
    Step();
    EXPECT_NEAR(ContentTop(), 500, 1e-3f);
    engine::ScriptedPointer::Release();
    Step();
}

TEST_F(UiTest, ImagesSubmitFilledQuadsWithGroupAlphaAndCanvasOrder) {
    engine::Canvas* canvas = MakeCanvas("c", 3);
    auto* group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    engine::UIImage* bar = ImageBox(canvas, "bar", 100, 0, 400, 20);
    bar->type = engine::UIImage::Type::Filled;
    bar->SetFillAmount(0.25f);
    bar->color = engine::Color(1, 0, 0, 0.8f);
    engine::UIImage* hidden = ImageBox(canvas, "empty", 0, 0, 10, 10);
    hidden->SetAlpha(0);
    engine::Batch2D batch;
    engine::CanvasSystem::Of(world).Submit(batch);
    ASSERT_EQ(batch.Size(), 1u);
    const engine::Quad2D& q = batch.Quads()[0];
    EXPECT_FLOAT_EQ(q.corners[0].x, 100);
    EXPECT_FLOAT_EQ(q.corners[2].x, 200);
    EXPECT_FLOAT_EQ(q.uvs[2].x, 0.25f);
    EXPECT_FLOAT_EQ(q.color.a, 0.4f);
    EXPECT_EQ(q.sortOrder, 3);
    bar->fillOrigin = 1;
    batch.Clear();
    engine::CanvasSystem::Of(world).Submit(batch);
    EXPECT_FLOAT_EQ(batch.Quads()[0].corners[0].x, 400);
    bar->SetFillAmount(0);
    batch.Clear();
    engine::CanvasSystem::Of(world).Submit(batch);
    EXPECT_EQ(batch.Size(), 0u);
}

class LabelTest : public UiTest {
  protected:
    GameFontForTests font;
};

TEST_F(LabelTest, RichLabelSizesToItsWrappedTextPlusMargins) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* rt = Box(canvas, "text", 0, 0, 600, 10);
    rt->anchorMin = {0, 1};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    auto* label = rt->gameObject().AddComponent<engine::RichLabel>();
    label->fontSize = 40;
    label->text = "one";
    auto* fitter = rt->gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    const float oneLine = rt->rect().height;
    EXPECT_GT(oneLine, 30);
    EXPECT_LT(oneLine, 80);
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "word ";
    label->text = longText;
    const float wrapped = rt->rect().height;
    EXPECT_GT(wrapped, oneLine * 4);
    label->margin = {10, 20, 10, 140};
    EXPECT_NEAR(rt->rect().height, label->PreferredHeight(600), 1e-3f);
    EXPECT_GT(rt->rect().height, wrapped + 150);

    engine::Batch2D batch;
    engine::CanvasSystem::Of(world).Submit(batch);
    EXPECT_GT(batch.Size(), 100u);  // one quad per visible glyph
    for (const engine::Quad2D& q : batch.Quads()) {
        EXPECT_GE(q.corners[0].x, 10 - 3);
        EXPECT_LE(q.corners[2].x, 600 - 10 + 3);
    }
}

// A caption longer than its box (a translation that runs longer) is drawn
// smaller until it fits; one that fits keeps its size; none goes below the
// least size.
TEST_F(LabelTest, ShrinkToFitDrawsALongTextSmallerDownToTheLeastSize) {
    engine::Canvas* canvas = MakeCanvas();
    auto* label =
        Box(canvas, "caption", 100, 0, 400, 100)->gameObject().AddComponent<engine::Label>();
    label->fontSize = 60;
    label->wordWrap = false;
    label->alignment = engine::TextAnchor::MiddleLeft;
    auto drawn = [&] {
        engine::Batch2D batch;
        engine::CanvasSystem::Of(world).Submit(batch);
        struct Extent {
            float left = 1e9f, right = -1e9f, tallest = 0;
        } e;
        for (const engine::Quad2D& q : batch.Quads()) {
            e.left = std::min(e.left, q.corners[0].x);
            e.right = std::max(e.right, q.corners[2].x);
            e.tallest = std::max(e.tallest, q.corners[1].y - q.corners[0].y);
        }
        return e;
    };
    label->text = "Toca para intentarlo otra vez";
    const auto spilt = drawn();
    EXPECT_GT(spilt.right, 500.0f) << "without best fit the text runs past its box";

    label->shrinkToFit = true;
    label->minFontSize = 20;
    const auto fitted = drawn();
    EXPECT_GE(fitted.left, 100.0f - 1.0f);
    EXPECT_LE(fitted.right, 500.0f + 1.0f);
    EXPECT_LT(fitted.tallest, spilt.tallest * 0.9f);

    label->text = "Tap";
    EXPECT_NEAR(drawn().tallest, spilt.tallest, 1.0f) << "a text that fits keeps its size";

    label->text = std::string(200, 'W');
    label->minFontSize = 30;
    const auto least = drawn();
    EXPECT_GT(least.right, 500.0f) << "no smaller than the least size";
    EXPECT_NEAR(least.tallest, spilt.tallest * 0.5f, spilt.tallest * 0.1f);
}

TEST_F(LabelTest, PlainLabelKeepsMarkupAsText) {
    engine::Canvas* canvas = MakeCanvas();
    auto* plain = Box(canvas, "plain", 0, 0, 2000, 100)->gameObject().AddComponent<engine::Label>();
    auto* rich =
        Box(canvas, "rich", 0, 0, 2000, 100)->gameObject().AddComponent<engine::RichLabel>();
    plain->text = rich->text = "<color=#ff0000>A</color>";
    EXPECT_GT(plain->PreferredWidth(), rich->PreferredWidth() * 5);
}

}  // namespace

namespace {

TEST_F(LabelTest, OnlyGlyphsInsideAMaskAreSubmitted) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* view = Box(canvas, "view", 0, 0, 600, 100);
    view->gameObject().AddComponent<engine::RectMask>();
    engine::RectTransform* rt = Box(view, "text", 0, -900, 600, 1000);
    auto* label = rt->gameObject().AddComponent<engine::Label>();
    for (int i = 0; i < 100; ++i) label->text += "word ";
    engine::Batch2D batch;
    engine::CanvasSystem::Of(world).Submit(batch);
    ASSERT_GT(batch.Size(), 0u);
    EXPECT_LT(batch.Size(), 200u);  // of 400 letters
    for (const engine::Quad2D& q : batch.Quads()) {
        EXPECT_TRUE(q.clipped);
        EXPECT_LT(q.corners[0].y, 100);
    }
}

}  // namespace
