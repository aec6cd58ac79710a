#include "game5/stain_layer.h"

#include <gtest/gtest.h>

namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 DIRT{120, 70, 30, 255};
constexpr Color32 CLEAN{120, 70, 30, 0};

int CountAlpha(const Image& image, uint8_t alpha) {
    int n = 0;
    for (Color32 p : image.Pixels()) n += p.a == alpha;
    return n;
}

// Scrubs like the soap: the block of the hit, then the disc inside it.
bool Scrub(Image& layer, glm::vec2 uv, float erase = 1.0f) {
    const engine::RectInt block = stain_layer::ScrubBlock({layer.Width(), layer.Height()}, uv);
    return stain_layer::ScrubDisc(layer, block, erase, 0.3f);
}

TEST(StainLayerTest, AFullScrubClearsTheWholeDiscAndNothingElse) {
    Image layer(100, 100, DIRT);
    EXPECT_TRUE(Scrub(layer, {0.5f, 0.5f}));
    // Texels (i, j) of the block at (30, 30) with (i - 20)² + (j - 20)² <= 400.
    int disc = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) disc += (i - 20) * (i - 20) + (j - 20) * (j - 20) <= 400;
    EXPECT_EQ(CountAlpha(layer, 0), disc);
    EXPECT_EQ(layer.At(50, 50), CLEAN) << "colour stays, alpha goes";
    EXPECT_EQ(layer.At(50, 31), CLEAN);
    EXPECT_EQ(layer.At(50, 30), CLEAN) << "the disc touches the block's edge at its middle";
    EXPECT_EQ(layer.At(31, 31), DIRT) << "the block's corners lie outside the disc";
    EXPECT_EQ(layer.At(71, 50), DIRT);
}

TEST(StainLayerTest, APartScrubFadesTheStainAndReportsTheDirtItFound) {
    Image layer(100, 100, DIRT);
    EXPECT_TRUE(Scrub(layer, {0.5f, 0.5f}, 0.25f));
    EXPECT_EQ(layer.At(50, 50).a, 191);
    EXPECT_TRUE(Scrub(layer, {0.5f, 0.5f}, 0.25f));
    EXPECT_TRUE(Scrub(layer, {0.5f, 0.5f}, 0.25f));
    EXPECT_EQ(layer.At(50, 50).a, 63);  // 0.247: clean now
    // What is at or below the threshold is clean: no bubbles any more.
    EXPECT_FALSE(Scrub(layer, {0.5f, 0.5f}, 0.25f));
    EXPECT_FALSE(Scrub(layer, {0.5f, 0.5f}, 0.25f));
    EXPECT_EQ(layer.At(50, 50).a, 0);
}

TEST(StainLayerTest, AtTheLowerLeftCornerTheDiscKeepsItsBlockPosition) {
    // A hit without texture coordinates reports (0, 0).
    Image layer(100, 100, DIRT);
    Scrub(layer, {0.0f, 0.0f});
    EXPECT_EQ(stain_layer::ScrubBlock({100, 100}, {0.0f, 0.0f}), (engine::RectInt{0, 0, 40, 40}));
    EXPECT_EQ(layer.At(20, 20).a, 0) << "cleaned about (20, 20), not about the hit";
    EXPECT_EQ(layer.At(0, 0).a, 255);
    EXPECT_EQ(layer.At(39, 20).a, 0);
    // At the upper right the block is cut and the disc centred on the hit.
    EXPECT_EQ(stain_layer::ScrubBlock({100, 100}, {1.0f, 1.0f}), (engine::RectInt{80, 80, 20, 20}));
    Scrub(layer, {0.999f, 0.999f});
    EXPECT_EQ(layer.At(99, 99).a, 0);
}

TEST(StainLayerTest, StainOffTheClothIsWipedAndNeverJudged) {
    Image layer(8, 4, DIRT);
    layer.At(1, 0).a = 50;  // a faint edge: clean already
    Image mask(8, 4, {255, 255, 255, 255});
    for (int y = 0; y < 4; ++y) mask.At(7, y).a = 0;  // no cloth in the last column
    const std::vector<int> judged = stain_layer::FixJudgedTexels(layer, mask, 0.3f);
    EXPECT_EQ(judged.size(), 4u * 7u - 1u);
    EXPECT_TRUE(std::is_sorted(judged.begin(), judged.end()));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(layer.At(7, y).a, 0);
    EXPECT_EQ(std::count(judged.begin(), judged.end(), 7), 0);
    EXPECT_EQ(std::count(judged.begin(), judged.end(), 1), 0);
}

struct IntervalCase {
    const char* name;
    int judged;
    int clean;  // the first `clean` entries of the list are clean
    int interval;
    int count;
};

class CountCleanedTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(CountCleanedTest, CountsTheWorstInterleavedSubset) {
    const IntervalCase& c = GetParam();
    std::vector<Color32> pixels(static_cast<size_t>(c.judged), DIRT);
    std::vector<int> judged;
    for (int i = 0; i < c.judged; ++i) {
        judged.push_back(i);
        if (i < c.clean) pixels[static_cast<size_t>(i)].a = 76;  // 0.298: clean
    }
    EXPECT_EQ(stain_layer::CountCleaned(pixels, judged, c.interval, 0.3f), c.count);
}

INSTANTIATE_TEST_SUITE_P(Subsets, CountCleanedTest,
                         ::testing::Values(IntervalCase{"AllCleanOddLength", 1001, 1001, 2, 500},
                                           IntervalCase{"EvenAheadOfOdd", 10, 3, 2, 1},
                                           IntervalCase{"NoneClean", 10, 0, 2, 0},
                                           IntervalCase{"IntervalZeroIsOne", 10, 4, 0, 4},
                                           IntervalCase{"NegativeIntervalIsOne", 10, 4, -3, 4},
                                           IntervalCase{"IntervalLongerThanTheList", 3, 3, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
