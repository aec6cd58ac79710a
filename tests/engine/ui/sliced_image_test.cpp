// Sliced images: corners at their size, edges and middle stretched, and the
// border insets that come with a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "ui_test_util.h"

namespace {

using engine::Rect;
using engine::SpriteBorder;

// Left 10, bottom 20, right 30, top 40 on a 100 x 100 sprite.
constexpr SpriteBorder BORDER{.left = 10, .bottom = 20, .right = 30, .top = 40};

void ExpectRect(const Rect& r, const Rect& expected, const char* what) {
    EXPECT_NEAR(r.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, expected.height, 1e-3f) << what;
}

struct Quad {
    Rect rect, uv;
};

class SlicedImageTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A sliced image placed by its lower-left corner, so its element space
    // starts at (0, 0).
    engine::UIImage* Sliced(float w, float h, SpriteBorder border = BORDER) {
        engine::UIImage* image = ImageBox(canvas, "sliced", 0, 0, w, h);
        image->SetTexture(std::make_shared<engine::Texture2D>(100, 100));
        image->sprite->border = border;
        image->type = engine::UIImage::Type::Sliced;
        return image;
    }
    std::vector<Quad> Quads(engine::UIImage* image) {
        engine::Canvas::ForceUpdateCanvases();
        engine::UIMesh mesh;
        image->BuildMesh(mesh);
        std::vector<Quad> quads;
        for (const engine::UIQuad& q : mesh.quads)
            quads.push_back(
                {{q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x,
                  q.corners[2].y - q.corners[0].y},
                 {q.uvs[0].x, q.uvs[0].y, q.uvs[2].x - q.uvs[0].x, q.uvs[2].y - q.uvs[0].y}});
        return quads;
    }
    // The quad whose lower-left corner is at `at`, or a zero quad.
    static Quad At(const std::vector<Quad>& quads, glm::vec2 at) {
        for (const Quad& q : quads)
            if (std::abs(q.rect.x - at.x) < 1e-3f && std::abs(q.rect.y - at.y) < 1e-3f) return q;
        ADD_FAILURE() << "no quad starts at " << at.x << ", " << at.y;
        return {};
    }
    engine::Canvas* canvas = nullptr;
};

struct StretchCase {
    const char* name;
    float width, height;
};
// Printed by its name in test listings.
void PrintTo(const StretchCase& c, std::ostream* out) {
    *out << c.name;
}

class SlicedStretchTest : public SlicedImageTest,
                          public ::testing::WithParamInterface<StretchCase> {};

TEST_P(SlicedStretchTest, CornersKeepTheirSizeWhileTheMiddleStretches) {
    const float w = GetParam().width, h = GetParam().height;
    engine::UIImage* image = Sliced(w, h);
    const std::vector<Quad> quads = Quads(image);
    ASSERT_EQ(quads.size(), 9u);
    const Quad bottomLeft = At(quads, {0, 0});
    ExpectRect(bottomLeft.rect, {0, 0, 10, 20}, "bottom-left corner");
    ExpectRect(bottomLeft.uv, {0, 0, 0.1f, 0.2f}, "bottom-left corner's picture");
    const Quad topRight = At(quads, {w - 30, h - 40});
    ExpectRect(topRight.rect, {w - 30, h - 40, 30, 40}, "top-right corner");
    ExpectRect(topRight.uv, {0.7f, 0.6f, 0.3f, 0.4f}, "top-right corner's picture");
    const Quad middle = At(quads, {10, 20});
    ExpectRect(middle.rect, {10, 20, w - 40, h - 60}, "middle");
    ExpectRect(middle.uv, {0.1f, 0.2f, 0.6f, 0.4f}, "middle's picture");
    ExpectRect(image->InnerRect(), middle.rect, "inner rectangle");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlicedStretchTest,
                         ::testing::Values(StretchCase{"AsDrawn", 100, 100},
                                           StretchCase{"Wide", 900, 140},
                                           StretchCase{"Tall", 120, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShrinkCase {
    const char* name;
    float width, height;
    float fit;  // the factor every border shrinks by
    size_t quads;
};
// Printed by its name in test listings.
void PrintTo(const ShrinkCase& c, std::ostream* out) {
    *out << c.name;
}

class SlicedShrinkTest : public SlicedImageTest,
                         public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(SlicedShrinkTest, AnImageSmallerThanItsBordersShrinksThemAlike) {
    const ShrinkCase& c = GetParam();
    const std::vector<Quad> quads = Quads(Sliced(c.width, c.height));
    EXPECT_EQ(quads.size(), c.quads) << "slices of no size are left out";
    // Corners keep their shape, and the slices tile the rectangle exactly.
    ExpectRect(At(quads, {0, 0}).rect, {0, 0, 10 * c.fit, 20 * c.fit}, "bottom-left corner");
    ExpectRect(At(quads, {c.width - 30 * c.fit, c.height - 40 * c.fit}).rect,
               {c.width - 30 * c.fit, c.height - 40 * c.fit, 30 * c.fit, 40 * c.fit},
               "top-right corner");
    float area = 0;
    for (const Quad& q : quads) {
        EXPECT_GT(q.rect.width, 0);
        EXPECT_GT(q.rect.height, 0);
        EXPECT_GE(q.rect.x, -1e-3f);
        EXPECT_GE(q.rect.y, -1e-3f);
        EXPECT_LE(q.rect.XMax(), c.width + 1e-3f);
        EXPECT_LE(q.rect.YMax(), c.height + 1e-3f);
        area += q.rect.width * q.rect.height;
    }
    EXPECT_NEAR(area, c.width * c.height, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlicedShrinkTest,
                         ::testing::Values(ShrinkCase{"TooSmallBothWays", 20, 30, 0.5f, 4},
                                           ShrinkCase{"TooNarrow", 30, 1000, 0.75f, 6},
                                           ShrinkCase{"TooLow", 1000, 15, 0.25f, 6},
                                           ShrinkCase{"JustFits", 40, 60, 1.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlicedImageTest, ASquashAlongOneAxisKeepsTheCornersShapeAZoomScalesThem) {
    engine::UIImage* image = Sliced(720, 100);
    // A progress bar's fill at a quarter: the corners stay 10 wide on screen,
    // which is 40 units of the squashed element.
    image->transform().localScale = {0.25f, 1.0f, 1.0f};
    std::vector<Quad> quads = Quads(image);
    ExpectRect(At(quads, {0, 0}).rect, {0, 0, 40, 20}, "bottom-left corner, squashed");
    // A dialog popping in: everything shrinks alike, the corners too.
    image->transform().localScale = {0.5f, 0.5f, 1.0f};
    quads = Quads(image);
    ExpectRect(At(quads, {0, 0}).rect, {0, 0, 10, 20}, "bottom-left corner, zoomed");
    // Squashed to nothing: nothing to draw.
    image->transform().localScale = {0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(Quads(image).empty());
}

TEST_F(SlicedImageTest, AFrameWithoutItsMiddleAndOtherTypesIgnoreTheBorder) {
    engine::UIImage* frame = Sliced(300, 300);
    frame->fillCenter = false;
    std::vector<Quad> quads = Quads(frame);
    EXPECT_EQ(quads.size(), 8u);
    for (const Quad& q : quads) EXPECT_FALSE(q.rect.x == 10 && q.rect.y == 20) << "no middle";

    frame->type = engine::UIImage::Type::Simple;
    quads = Quads(frame);
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].rect, {0, 0, 300, 300}, "simple image");
    ExpectRect(frame->InnerRect(), {0, 0, 300, 300}, "simple image's inner rectangle");
}

TEST_F(SlicedImageTest, BorderPixelsPerUnitScaleTheCorners) {
    engine::UIImage* image = Sliced(400, 400);
    image->pixelsPerUnitMultiplier = 2.0f;  // art drawn at twice the size
    ExpectRect(At(Quads(image), {0, 0}).rect, {0, 0, 5, 10}, "bottom-left corner");
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 50.0f);
}

struct ParseCase {
    const char* name;
    const char* text;
    bool valid;
    SpriteBorder border;
};
// Printed by its name in test listings.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class SpriteBorderParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SpriteBorderParseTest, ReadsTheInsetsTheArtToolWrites) {
    const ParseCase& c = GetParam();
    const std::optional<SpriteBorder> b = SpriteBorder::Parse(c.text);
    ASSERT_EQ(b.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(*b, c.border);
        EXPECT_EQ(SpriteBorder::Parse(b->ToString()), b) << "written back the same";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpriteBorderParseTest,
    ::testing::Values(
        ParseCase{"AllFour",
                  "left=80 top=252 right=80 bottom=220\n",
                  true,
                  {.left = 80, .bottom = 220, .right = 80, .top = 252}},
        ParseCase{
            "AnyOrderAndMissingSides", "right=32  left=32.5", true, {.left = 32.5f, .right = 32}},
        ParseCase{"Negative", "left=-4", false, {}},
        ParseCase{"UnknownSide", "middle=4", false, {}},
        ParseCase{"NotANumber", "left=wide", false, {}},
        // Found by the .slice fuzz target: these read as floats and cut the
        // image at NaN.
        ParseCase{"Infinite", "left=inf", false, {}},
        ParseCase{"NaN", "top=nan bottom=2", false, {}},
        ParseCase{"TrailingJunk", "left=4px", false, {}}, ParseCase{"Empty", " \n", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture and its insets in a temporary asset folder.
class SpriteLoadTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        oldRoot_ = engine::Assets::Root();
        root_ = std::filesystem::temp_directory_path() /
                ("washday_sprite_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        engine::Assets::SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
        UiTest::TearDown();
    }
    void Write(const std::string& name, const char* slice) {
        ASSERT_TRUE(engine::Image(64, 32, {255, 255, 255, 255}).SavePng(root_ / (name + ".png")));
        if (slice) std::ofstream(root_ / (name + ".slice")) << slice;
    }
    std::filesystem::path root_, oldRoot_;
};

TEST_F(SpriteLoadTest, APictureBringsTheInsetsWrittenBesideIt) {
    Write("framed", "left=12 top=8 right=12 bottom=4\n");
    Write("plain", nullptr);
    Write("broken", "left=twelve\n");
    const auto framed = engine::Sprite::Load("framed");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->border, (SpriteBorder{.left = 12, .bottom = 4, .right = 12, .top = 8}));
    const auto plain = engine::Sprite::Load("plain");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->border.IsZero());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    const auto broken = engine::Sprite::Load("broken");
    ASSERT_TRUE(broken) << "the picture itself still loads";
    EXPECT_TRUE(broken->border.IsZero());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'broken': its border insets"));
}

}  // namespace
