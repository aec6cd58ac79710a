#include "game3/pressed_pixels.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using engine::Color;
using engine::Color32;

const Color ANSWER = Color32{128, 128, 255, 255}.ToColor();

TEST(PressedPixelsTest, CountingAgreesWithTheColourTestOnEveryKindOfPixel) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255), near(-30, 30);
    std::vector<Color32> pixels;
    for (int i = 0; i < 20000; ++i) {
        const bool close = i % 2 == 0;
        auto ch = [&](int centre) {
            return static_cast<uint8_t>(std::clamp(close ? centre + near(rng) : byte(rng), 0, 255));
        };
        pixels.push_back({ch(128), ch(128), ch(255), static_cast<uint8_t>(i % 7 == 0 ? 0 : 255)});
    }
    std::vector<int> all(pixels.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    for (float threshold : {0.0f, 0.02f, 0.08f, 0.2f}) {
        int expected = 0;
        for (Color32 p : pixels)
            expected += p.a != 0 && pressed_pixels::IsSimilarColor(p.ToColor(), ANSWER, threshold);
        EXPECT_EQ(pressed_pixels::CountPressed(pixels, all, ANSWER, threshold), expected)
            << "threshold " << threshold;
    }
}

TEST(PressedPixelsTest, TransparentPixelsNeverCountEvenWithThePressedColour) {
    const std::vector<Color32> pixels = {{128, 128, 255, 0}, {128, 128, 255, 255}};
    EXPECT_EQ(pressed_pixels::CountPressed(pixels, {0, 1}, ANSWER, 0.08f), 1);
}

TEST(PressedPixelsTest, SimilarityIsTheMeanChannelDifferenceWithoutAlpha) {
    EXPECT_TRUE(
        pressed_pixels::IsSimilarColor({0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, 0.0f));
    EXPECT_TRUE(pressed_pixels::IsSimilarColor({0.5f, 0.5f, 1.0f}, {0.6f, 0.5f, 0.9f}, 0.08f));
    EXPECT_FALSE(pressed_pixels::IsSimilarColor({0.5f, 0.5f, 1.0f}, {0.65f, 0.5f, 0.88f}, 0.08f));
}

TEST(PressedPixelsTest, TheJudgedSetSkipsBareAndAlreadyPressedPixelsAtTheInterval) {
    const std::vector<Color32> main = {{9, 9, 9, 255}, {9, 9, 9, 0},   {9, 9, 9, 255},
                                       {9, 9, 9, 255}, {9, 9, 9, 255}, {9, 9, 9, 255}};
    const std::vector<Color32> normal = {{60, 60, 200, 255},   {60, 60, 200, 255},
                                         {128, 128, 255, 255}, {60, 60, 200, 255},
                                         {60, 60, 200, 255},   {60, 60, 200, 255}};
    EXPECT_EQ(pressed_pixels::CheckIndexList(main, normal, 1, ANSWER, 0.08f),
              (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(pressed_pixels::CheckIndexList(main, normal, 2, ANSWER, 0.08f),
              (std::vector<int>{0, 4}));
    // An interval of 0 (a judgment grid finer than the texture) judges every pixel.
    EXPECT_EQ(pressed_pixels::CheckIndexList(main, normal, 0, ANSWER, 0.08f),
              (std::vector<int>{0, 3, 4, 5}));
}

}  // namespace
