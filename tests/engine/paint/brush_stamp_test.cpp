#include "engine/paint/brush_stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <random>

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
    // Exactly the 16-texel square whose centres lie under the brush: x and y 24..39.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool under = x >= 24 && x <= 39 && y >= 24 && y <= 39;
            ASSERT_EQ(target.At(x, y) != GREY, under) << "texel " << x << "," << y;
        }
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

// Where an opaque brush lands, worked out apart from the rasteriser: a texel
// is painted when its centre lies inside the turned footprint. Texels whose
// centre is within a hair of the footprint's edge may go either way.
enum class Under { Yes, No, Edge };
Under UnderFootprint(const StampPlacement& p, int x, int y) {
    const float a = glm::radians(p.angle);
    const float dx = x + 0.5f - p.center.x, dy = y + 0.5f - p.center.y;
    // The centre in the brush's own frame (turned back by its clockwise angle).
    const float u = dx * std::cos(a) - dy * std::sin(a);
    const float v = dx * std::sin(a) + dy * std::cos(a);
    const float inside = std::min(p.size.x * 0.5f - std::abs(u), p.size.y * 0.5f - std::abs(v));
    if (std::abs(inside) < 0.02f) return Under::Edge;
    return inside > 0 ? Under::Yes : Under::No;
}

TEST(BrushStampTest, BoundsHoldEveryTouchedTexelAndClipAtTheEdges) {
    for (float angle : {0.0f, 30.0f, 45.0f, 77.0f}) {
        for (glm::vec2 centre : {glm::vec2(5, 60), glm::vec2(32.3f, 31.6f), glm::vec2(60, 3)}) {
            Image target(64, 64, GREY);
            const StampPlacement p = At(centre, 20, angle);  // over the edges, or inside
            const RectInt r = StampBounds(p, 64, 64);
            Stamp(target, Image(8, 8, {255, 0, 0, 255}), p, {});
            int painted = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const bool touched = target.At(x, y) != GREY;
                    painted += touched;
                    const Under under = UnderFootprint(p, x, y);
                    if (under != Under::Edge)
                        ASSERT_EQ(touched, under == Under::Yes)
                            << "angle " << angle << " centre " << centre.x << "," << centre.y
                            << " texel " << x << "," << y;
                    if (touched)
                        ASSERT_TRUE(x >= r.x && x < r.XMax() && y >= r.y && y < r.YMax())
                            << "angle " << angle << " texel " << x << "," << y;
                }
            EXPECT_GT(painted, 50);
            // No bigger than the turned footprint's box and a texel or two:
            // a dab walks only what it may touch.
            const float a = glm::radians(angle);
            const float half = (std::abs(std::cos(a)) + std::abs(std::sin(a))) * 10.0f;
            EXPECT_GE(r.x, std::max(0, static_cast<int>(std::floor(centre.x - half)) - 2));
            EXPECT_GE(r.y, std::max(0, static_cast<int>(std::floor(centre.y - half)) - 2));
            EXPECT_LE(r.XMax(), std::min(64, static_cast<int>(std::ceil(centre.x + half)) + 2));
            EXPECT_LE(r.YMax(), std::min(64, static_cast<int>(std::ceil(centre.y + half)) + 2));
        }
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

namespace {

// A brush of every alpha with no blue: a tint that only lowers blue changes
// nothing, yet sends the dab through the one-texel-at-a-time blend.
Image NoBlueBrush(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 3);
    Image b(w, h);
    for (Color32& p : b.Pixels()) {
        const int k = pick(rng);  // transparent, opaque and in between, in patches
        const auto a = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : byte(rng));
        p = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), 0, a};
    }
    return b;
}

Image Noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Image img(w, h);
    for (Color32& p : img.Pixels())
        p = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
             static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
    return img;
}

}  // namespace

// The plain brush colour (four texels at a time) and the tinted one (one at a
// time) give the same texels, at any turn, size, strength and row alignment.
TEST(BrushStampTest, PlainAndTintedDabsAgreeTexelForTexel) {
    const Image brush = NoBlueBrush(37, 29, 11);
    int compared = 0;
    for (float angle : {0.0f, 17.0f, 90.0f, 133.0f, 270.0f})
        for (float size : {5.0f, 23.0f, 61.0f})
            for (float strength : {1.0f, 0.63f, 0.02f})
                for (float cx : {30.0f, 30.37f, 31.5f, 2.0f}) {
                    const Image start = Noise(64, 48, 5);
                    Image plain = start, tinted = start;
                    const StampPlacement at{{cx, 20.25f}, {size, size * 29.0f / 37.0f}, angle};
                    StampParams params;
                    params.strength = strength;
                    Stamp(plain, brush, at, params);
                    params.tint = {255, 255, 254, 255};
                    Stamp(tinted, brush, at, params);
                    ASSERT_EQ(plain.Pixels().size(), tinted.Pixels().size());
                    for (size_t i = 0; i < plain.Pixels().size(); ++i)
                        ASSERT_EQ(plain.Pixels()[i], tinted.Pixels()[i])
                            << "texel " << i << " angle " << angle << " size " << size
                            << " strength " << strength << " x " << cx;
                    compared += !std::ranges::equal(plain.Pixels(), start.Pixels());
                }
    EXPECT_GT(compared, 0);
}

// Restoring toward a one-colour original is painting that colour.
TEST(BrushStampTest, RestoreMatchesPaintingTheOriginalColour) {
    Image brush = NoBlueBrush(31, 31, 12);
    for (Color32& p : brush.Pixels()) p = {70, 140, 0, p.a};
    const Image original(64, 48, {70, 140, 0, 255});
    for (float angle : {0.0f, 41.0f, 200.0f})
        for (float strength : {1.0f, 0.4f}) {
            // Opaque texels: over a clear one, colour is laid by straight alpha instead.
            Image restored = Noise(64, 48, 8);
            for (Color32& p : restored.Pixels()) p.a = 255;
            Image painted = restored;
            const StampPlacement at{{33.3f, 22.0f}, {40.0f, 40.0f}, angle};
            StampParams params;
            params.strength = strength;
            params.tint = {255, 255, 254, 255};
            Stamp(painted, brush, at, params);
            params.mode = StampMode::Restore;
            params.original = &original;
            Stamp(restored, brush, at, params);
            int differing = 0;
            for (size_t k = 0; k < restored.Pixels().size(); ++k)
                differing += restored.Pixels()[k] != painted.Pixels()[k];
            EXPECT_EQ(differing, 0) << "angle " << angle << " strength " << strength;
        }
}
