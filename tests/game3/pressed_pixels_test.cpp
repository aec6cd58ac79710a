#include "game3/pressed_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Every 8-bit colour, one row of 256 blues per red and green, counted the way
// the game judges (a stride over the texture) against the colour test.
TEST(PressedPixelsTest, CountingAgreesWithTheColourTestOnEveryEightBitColour) {
    std::vector<Color32> row(256 * 2);
    std::vector<int> everyOther(256);
    for (int b = 0; b < 256; ++b) everyOther[static_cast<size_t>(b)] = 2 * b + 1;
    for (float threshold : {0.08f, 61.0f / 765.0f}) {
        int mismatchedRows = 0;
        for (int r = 0; r < 256; ++r)
            for (int g = 0; g < 256; ++g) {
                int expected = 0;
                for (int b = 0; b < 256; ++b) {
                    const Color32 p{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                    static_cast<uint8_t>(b), 255};
                    row[static_cast<size_t>(2 * b)] = {0, 0, 0, 0};
                    row[static_cast<size_t>(2 * b + 1)] = p;
                    expected += pressed_pixels::IsSimilarColor(p.ToColor(), ANSWER, threshold);
                }
                mismatchedRows +=
                    pressed_pixels::CountPressed(row, everyOther, ANSWER, threshold) != expected;
            }
        EXPECT_EQ(mismatchedRows, 0) << "threshold " << threshold;
    }
}

// The judged pixels at a stride, as lists that are and are not every k-th
// pixel, and an answer between 8-bit values: the same verdicts each way.
TEST(PressedPixelsTest, StridedAndScatteredJudgedSetsCountTheSame) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> near(-25, 25);
    std::vector<Color32> pixels(4099);
    for (size_t i = 0; i < pixels.size(); ++i) {
        auto ch = [&](int centre) {
            return static_cast<uint8_t>(std::clamp(centre + near(rng), 0, 255));
        };
        pixels[i] = {ch(128), ch(128), ch(245), static_cast<uint8_t>(i % 11 == 0 ? 0 : 255)};
    }
    const Color between{0.5013f, 0.4987f, 0.99f, 1.0f};
    for (const Color& answer : {ANSWER, between})
        for (int step : {1, 3, 4, 7}) {
            std::vector<int> strided;
            for (int i = 2; i < static_cast<int>(pixels.size()); i += step) strided.push_back(i);
            auto expected = [&](const std::vector<int>& list) {
                int n = 0;
                for (int i : list) {
                    const Color32 p = pixels[static_cast<size_t>(i)];
                    n += p.a != 0 && pressed_pixels::IsSimilarColor(p.ToColor(), answer, 0.08f);
                }
                return n;
            };
            EXPECT_EQ(pressed_pixels::CountPressed(pixels, strided, answer, 0.08f),
                      expected(strided))
                << "step " << step;
            // The same first, second and last entries, one entry in between moved.
            std::vector<int> moved = strided;
            moved[moved.size() / 2] += 1;
            EXPECT_EQ(pressed_pixels::CountPressed(pixels, moved, answer, 0.08f), expected(moved))
                << "step " << step;
            // A list reaching outside the texture: the pixels outside are skipped.
            std::vector<int> past = strided;
            past.push_back(past.back() + step + static_cast<int>(pixels.size()));
            past.insert(past.begin() + 5, -7);
            EXPECT_EQ(pressed_pixels::CountPressed(pixels, past, answer, 0.08f), expected(strided))
                << "step " << step;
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
