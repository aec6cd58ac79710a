// Draws a canvas on Mesa's software renderer (SDL_VIDEODRIVER=offscreen, as
// CTest sets it) and reads the pixels back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "ui_test_util.h"

namespace {

class UiDrawTest : public UiTest {
  protected:
    // One context for the whole run: every test's world (and the renderer's
    // GPU objects) goes before it. It is kept to the end of the process on
    // purpose: closing the last context unloads the GL driver, whose own
    // small start-up allocations would then show as leaks.
    static void SetUpTestSuite() {
        if (context) return;
        engine_test::KeepGlLoaded();
        context =
            engine::GlContext::CreateHidden(540, 960, engine::GraphicsApi::OpenGL33).release();
    }
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        context->MakeCurrent();
        world.screen.width = 540;
        world.screen.height = 960;
    }
    engine::Image Frame() { return engine_test::StepToDrawnFrame(world); }
    static bool Near(engine::Color32 p, int r, int g, int b, int tol = 12) {
        return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
    }
    GameFontForTests font;
    static inline engine::GlContext* context = nullptr;
};

TEST_F(UiDrawTest, CanvasDrawsInOrderWithAlphaAndClipping) {
    engine::Canvas* canvas = MakeCanvas("Back", 0);  // scale 0.5 on this screen
    engine::UIImage* background = ImageBox(canvas, "bg", 0, 0, 1080, 1920);
    background->color = engine::Color::FromBytes(200, 0, 0);
    engine::UIImage* square = ImageBox(canvas, "square", 200, 200, 200, 200);
    square->color = engine::Color::FromBytes(0, 0, 255);
    // Half transparent white over the left half, through a canvas group.
    engine::RectTransform* faded = Box(canvas, "faded", 0, 1000, 540, 200);
    faded->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    ImageBox(faded, "white", 0, 0, 540, 200)->color = engine::Color::White();
    // A green bar clipped by a mask to its lower half.
    engine::RectTransform* view = Box(canvas, "view", 600, 200, 200, 100);
    view->gameObject().AddComponent<engine::RectMask>();
    ImageBox(view, "bar", 0, 0, 200, 400)->color = engine::Color::FromBytes(0, 200, 0);
    // A higher canvas drawn on top of the square, though built first.
    engine::Canvas* front = MakeCanvas("Front", 1);
    ImageBox(front, "top", 300, 300, 40, 40)->color = engine::Color::FromBytes(255, 255, 0);

    const engine::Image img = Frame();
    ASSERT_EQ(img.Width(), 540);
    EXPECT_TRUE(Near(img.At(20, 20), 200, 0, 0));
    EXPECT_TRUE(Near(img.At(125, 125), 0, 0, 255));          // canvas (250, 250)
    EXPECT_TRUE(Near(img.At(160, 160), 255, 255, 0));        // canvas (320, 320)
    EXPECT_TRUE(Near(img.At(100, 550), 228, 128, 128, 20));  // white at half alpha over red
    EXPECT_TRUE(Near(img.At(350, 120), 0, 200, 0));          // inside the mask
    EXPECT_TRUE(Near(img.At(350, 170), 200, 0, 0));          // clipped away
}

TEST_F(UiDrawTest, LabelDrawsItsText) {
    engine::Canvas* canvas = MakeCanvas();
    ImageBox(canvas, "bg", 0, 0, 1080, 1920)->color = engine::Color::Black();
    engine::RectTransform* box = Box(canvas, "label", 100, 1000, 800, 200);
    auto* label = box->gameObject().AddComponent<engine::Label>();
    ASSERT_TRUE(label->GetFont());
    label->text = "LEVEL 12";
    label->fontSize = 120;
    label->alignment = engine::TextAnchor::MiddleCenter;
    const engine::Image img = Frame();
    int lit = 0, outside = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const bool in = x >= 50 && x < 450 && y >= 500 && y < 600;
            if (img.At(x, y).r > 128) (in ? lit : outside)++;
        }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawTest, SlicedImageKeepsItsCornersOnScreen) {
    engine::Canvas* canvas = MakeCanvas();  // scale 0.5 on this screen
    ImageBox(canvas, "bg", 0, 0, 1080, 1920)->color = engine::Color::Black();
    // A 30 x 30 picture: red corners, green edges, a blue middle, 10 each.
    engine::Image picture(30, 30, {0, 200, 0, 255});
    picture.FillRect({10, 10, 10, 10}, {0, 0, 255, 255});
    for (int x : {0, 20})
        for (int y : {0, 20}) picture.FillRect({x, y, 10, 10}, {255, 0, 0, 255});
    auto texture = std::make_shared<engine::Texture2D>(picture);
    texture->filterMode = engine::FilterMode::Point;
    engine::UIImage* image = ImageBox(canvas, "sliced", 100, 100, 400, 200);
    image->SetTexture(texture);
    image->sprite->border = {.left = 10, .bottom = 10, .right = 10, .top = 10};
    image->type = engine::UIImage::Type::Sliced;

    // On screen: 50..250 x 50..150 pixels, corners 5 pixels square.
    const engine::Image img = Frame();
    EXPECT_TRUE(Near(img.At(52, 52), 255, 0, 0));    // bottom-left corner
    EXPECT_TRUE(Near(img.At(58, 52), 0, 200, 0));    // bottom edge, right beside it
    EXPECT_TRUE(Near(img.At(52, 58), 0, 200, 0));    // left edge, right above it
    EXPECT_TRUE(Near(img.At(150, 100), 0, 0, 255));  // the middle
    EXPECT_TRUE(Near(img.At(247, 147), 255, 0, 0));  // top-right corner
    EXPECT_TRUE(Near(img.At(241, 147), 0, 200, 0));  // top edge
}

}  // namespace
