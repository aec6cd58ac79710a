#include "engine/paint/brush_stamp.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr Color32 GREY{100, 100, 100, 255};

// A brush whose upper half (+v) is opaque red and lower half transparent:
// where it lands shows which way it points.
Image PointerBrush(int size = 16) {
    Image b(size, size, {0, 0, 0, 0});
    for (int y = size / 2; y < size; ++y)
        for (int x = 0; x < size; ++x) b.At(x, y) = {255, 0, 0, 255};
    return b;
}

StampPlacement At(glm::vec2 center, float size, float angle = 0.0f) {
    return {center, {size, size}, angle};
}

TEST(BrushStampTest, FullWeightLandsExactlyAndOnlyUnderTheBrush) {
    Image target(64, 64, GREY);
    Image brush(8, 8, {10, 200, 30, 255});
    StampParams params;
    params.tint = {255, 255, 255, 255};
    Stamp(target, brush, At({32, 32}, 16), params);
    EXPECT_EQ(target.At(32, 32), (Color32{10, 200, 30, 255}));
    EXPECT_EQ(target.At(25, 38), (Color32{10, 200, 30, 255}));
    EXPECT_EQ(target.At(20, 32), GREY);  // 12 texels left of centre: outside
    EXPECT_EQ(target.At(32, 45), GREY);
    int changed = 0;
    for (Color32 p : target.Pixels()) changed += p != GREY;
    // A 16-texel square, give or take its bilinear rim.
    EXPECT_GE(changed, 14 * 14);
    EXPECT_LE(changed, 18 * 18);
}

TEST(BrushStampTest, StrengthAndTintScaleTheDab) {
    Image target(32, 32, {0, 0, 0, 255});
    Image brush(4, 4, {255, 255, 255, 255});
    StampParams params;
    params.tint = {255, 128, 0, 255};
    params.strength = 0.5f;
    Stamp(target, brush, At({16, 16}, 8), params);
    const Color32 c = target.At(16, 16);
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_NEAR(c.g, 64, 1);
    EXPECT_EQ(c.b, 0);
    params.strength = 0.0f;
    Image untouched(32, 32, GREY);
    Stamp(untouched, brush, At({16, 16}, 8), params);
    EXPECT_EQ(untouched, Image(32, 32, GREY));
}

TEST(BrushStampTest, RestoreBringsBackTheOriginalUnderTheBrush) {
    Image original(32, 32, {20, 40, 60, 255});
    Image target(32, 32, {200, 200, 200, 255});
    Image brush(4, 4, {0, 0, 0, 255});  // only the alpha matters
    StampParams params;
    params.mode = StampMode::Restore;
    params.original = &original;
    Stamp(target, brush, At({8, 8}, 8), params);
    EXPECT_EQ(target.At(8, 8), original.At(8, 8));
    EXPECT_EQ(target.At(24, 24), (Color32{200, 200, 200, 255}));
}

TEST(BrushStampTest, BlendModesCombineWithWhatIsThere) {
    Image brush(4, 4, {128, 255, 255, 255});
    StampParams params;
    params.tint = {255, 255, 255, 255};
    params.mode = StampMode::Add;
    Image added(16, 16, {100, 100, 100, 255});
    Stamp(added, brush, At({8, 8}, 8), params);
    EXPECT_EQ(added.At(8, 8), (Color32{228, 255, 255, 255}));
    params.mode = StampMode::Multiply;
    Image tinted(16, 16, {200, 200, 200, 77});
    Stamp(tinted, brush, At({8, 8}, 8), params);
    EXPECT_EQ(tinted.At(8, 8), (Color32{100, 200, 200, 77}));
}

TEST(BrushStampTest, OverAClearLayerKeepsTheBrushColourAtPartWeight) {
    // A clear white layer (a stain layer before its stains): a half-strength
    // dab is the brush's own colour at half alpha, not a paler mix with white.
    Image layer(16, 16, {255, 255, 255, 0});
    Image brush(4, 4, {255, 255, 255, 255});
    StampParams params;
    params.tint = {120, 70, 30, 255};
    params.strength = 0.5f;
    Stamp(layer, brush, At({8, 8}, 8), params);
    EXPECT_EQ(layer.At(8, 8), (Color32{120, 70, 30, 128}));
    // A second dab of another colour over it: alpha adds up, colours mix by weight.
    params.tint = {200, 20, 20, 255};
    Stamp(layer, brush, At({8, 8}, 8), params);
    const Color32 c = layer.At(8, 8);
    EXPECT_NEAR(c.a, 192, 1);
    EXPECT_NEAR(c.r, (200 * 128 + 120 * 64) / 192, 1);
    EXPECT_NEAR(c.g, (20 * 128 + 70 * 64) / 192, 1);
}

struct TurnCase {
    const char* name;
    float angle;
    glm::ivec2 painted;    // a texel the pointing half covers
    glm::ivec2 unpainted;  // the opposite side
};

class BrushStampTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BrushStampTurnTest, TurnsClockwiseWithVUp) {
    const TurnCase& c = GetParam();
    Image target(64, 64, GREY);
    StampParams params;
    Stamp(target, PointerBrush(), At({32, 32}, 20, c.angle), params);
    EXPECT_EQ(target.At(c.painted.x, c.painted.y), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(target.At(c.unpainted.x, c.unpainted.y), GREY);
}

INSTANTIATE_TEST_SUITE_P(Angles, BrushStampTurnTest,
                         ::testing::Values(TurnCase{"Up", 0, {32, 38}, {32, 26}},
                                           TurnCase{"Right", 90, {38, 32}, {26, 32}},
                                           TurnCase{"Down", 180, {32, 26}, {32, 38}},
                                           TurnCase{"Left", 270, {26, 32}, {38, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrushStampTest, BoundsHoldEveryTouchedTexelAndClipAtTheEdges) {
    for (float angle : {0.0f, 30.0f, 45.0f, 77.0f}) {
        Image target(64, 64, GREY);
        const StampPlacement p = At({5, 60}, 20, angle);  // hangs over two edges
        const RectInt r = StampBounds(p, 64, 64);
        Stamp(target, Image(8, 8, {255, 0, 0, 255}), p, {});
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (target.At(x, y) != GREY) {
                    ASSERT_TRUE(x >= r.x && x < r.XMax() && y >= r.y && y < r.YMax())
                        << "angle " << angle << " texel " << x << "," << y;
                }
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.YMax(), 64);
        EXPECT_NE(target.At(5, 60), GREY) << "angle " << angle;
    }
    EXPECT_TRUE(StampBounds(At({500, 500}, 10), 64, 64).IsEmpty());
    EXPECT_TRUE(StampBounds(At({32, 32}, 0), 64, 64).IsEmpty());
}

TEST(BrushStampTest, PlacementIsAFractionOfTheTargetWidthKeepingTheBrushAspect) {
    const StampPlacement p = PlaceStamp({0.25f, 0.5f}, 0.1f, 30.0f, {128, 64}, 512, 256);
    EXPECT_FLOAT_EQ(p.center.x, 128.0f);
    EXPECT_FLOAT_EQ(p.center.y, 128.0f);
    EXPECT_FLOAT_EQ(p.size.x, 51.2f);
    EXPECT_FLOAT_EQ(p.size.y, 25.6f);
    EXPECT_FLOAT_EQ(p.angle, 30.0f);
}

}  // namespace
