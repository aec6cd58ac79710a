#include "app_system/math_util.h"

#include <gtest/gtest.h>

#include <functional>

using app_system::MathUtil;

TEST(MathUtilTest, LineLineIntersectionOfCrossingLines) {
    glm::vec3 hit(9.0f);
    // x axis through (0,0,0) and a line through (2,-3,0) going up along y.
    ASSERT_TRUE(MathUtil::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {2, -3, 0}, {0, 2, 0}));
    EXPECT_NEAR(hit.x, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-5f);
}

TEST(MathUtilTest, LineLineIntersectionOfSkewOrParallelLinesIsFalseAndZero) {
    struct Case {
        const char* name;
        glm::vec3 p1, v1, p2, v2;
    };
    const Case cases[] = {
        {"skew", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}},
        {"same line", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        glm::vec3 hit(7.0f);
        EXPECT_FALSE(MathUtil::LineLineIntersection(hit, c.p1, c.v1, c.p2, c.v2)) << c.name;
        EXPECT_EQ(hit, glm::vec3(0.0f)) << c.name;
    }
}

TEST(MathUtilTest, DpiScalingRoundsTheFactorHalfToEven) {
    struct Case {
        float dpi;
        int sizeToDpi;  // of 100
        int dpiToSize;  // of 50
    };
    const Case cases[] = {
        {400.0f, 50, 100},                     // 2.5 -> 2
        {80.0f, 0, 0},                         // 0.5 -> 0
        {240.0f, 50, 100},                     // 1.5 -> 2
        {160.0f, 100, 50}, {560.0f, 25, 200},  // 3.5 -> 4
        {480.0f, 33, 150},                     // integer division
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::SizeToDpi(100, c.dpi), c.sizeToDpi) << c.dpi;
        EXPECT_EQ(MathUtil::DpiToSize(50, c.dpi), c.dpiToSize) << c.dpi;
    }
}

TEST(MathUtilTest, EasingCurves) {
    using Ease = std::function<float(float, float, float)>;
    struct Case {
        const char* name;
        Ease ease;
        float quarter, half, threeQuarters;  // from 0 to 10
    };
    const Case cases[] = {
        {"InQuad", MathUtil::EaseInQuad, 0.625f, 2.5f, 5.625f},
        {"OutQuad", MathUtil::EaseOutQuad, 4.375f, 7.5f, 9.375f},
        {"OutQuart", MathUtil::EaseOutQuart, 6.8359375f, 9.375f, 9.9609375f},
        {"InOutQuad", MathUtil::EaseInOutQuad, 1.25f, 5.0f, 8.75f},
        {"InOutQuint", MathUtil::EaseInOutQuint, 0.15625f, 5.0f, 9.84375f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.ease(0, 10, 0.0f), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0, 10, 0.25f), c.quarter) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0, 10, 0.5f), c.half) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0, 10, 0.75f), c.threeQuarters) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0, 10, 1.0f), 10.0f) << c.name;
        // Offset and reversed ranges.
        EXPECT_FLOAT_EQ(c.ease(20, 10, 1.0f), 10.0f) << c.name;
        EXPECT_FLOAT_EQ(c.ease(20, 10, 0.5f), 20.0f - c.half) << c.name;
    }
}
