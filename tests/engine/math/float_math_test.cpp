// The game's float trigonometry gives the same bits on every platform: these
// inputs are ones where the desktop's C library and the browser's answer
// differently (by a unit in the last place), with the correctly rounded result
// both builds now get. They go through the standard names (std::sin on a
// float ...), so the table also fails when a program is linked without the
// game's versions and the C library's own answer.
#include "engine/math/float_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using engine::float_math::Acos;
using engine::float_math::Asin;
using engine::float_math::Atan;
using engine::float_math::Atan2;
using engine::float_math::Cbrt;
using engine::float_math::Cos;
using engine::float_math::Hypot;
using engine::float_math::Sin;
using engine::float_math::Tan;

// Read through a volatile so the compiler cannot work the call out itself.
float Opaque(float v) {
    volatile float held = v;
    return held;
}

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Case {
    const char* name;
    float y;  // the argument (atan2: y, hypot: x)
    float x;  // atan2's x, hypot's y
    float expected;
};

float Library(const std::string& name, float y, float x) {
    y = Opaque(y);
    x = Opaque(x);
    if (name == "sin") return std::sin(y);
    if (name == "cos") return std::cos(y);
    if (name == "tan") return std::tan(y);
    if (name == "asin") return std::asin(y);
    if (name == "acos") return std::acos(y);
    if (name == "atan") return std::atan(y);
    if (name == "cbrt") return std::cbrt(y);
    if (name == "atan2") return std::atan2(y, x);
    return std::hypot(y, x);
}

float Ours(const std::string& name, float y, float x) {
    if (name == "sin") return Sin(y);
    if (name == "cos") return Cos(y);
    if (name == "tan") return Tan(y);
    if (name == "asin") return Asin(y);
    if (name == "acos") return Acos(y);
    if (name == "atan") return Atan(y);
    if (name == "cbrt") return Cbrt(y);
    if (name == "atan2") return Atan2(y, x);
    return Hypot(y, x);
}

TEST(FloatMath, GivesTheCorrectlyRoundedBitsWhereTheLibrariesDiffer) {
    const Case cases[] = {
        {"sin", -0x1.e089a6p+3f, 0, -0x1.465d74p-1f},
        {"sin", -0x1.0496eap+4f, 0, 0x1.181bdep-1f},
        {"cos", -0x1.cf1038p+3f, 0, -0x1.4f44fcp-2f},
        {"cos", 0x1.3d3998p+4f, 0, 0x1.1e77cp-1f},
        {"tan", 0x1.c26ep-1f, 0, 0x1.35837ap+0f},
        {"tan", -0x1.b923dp+2f, 0, -0x1.658fa6p-1f},
        {"asin", 0x1.72c598p-1f, 0, 0x1.9ea0dep-1f},
        {"asin", 0x1.1086ecp-1f, 0, 0x1.1f6182p-1f},
        {"acos", 0x1.593834p-1f, 0, 0x1.a963a2p-1f},
        {"acos", -0x1.1e13ccp-2f, 0, 0x1.da9b9ap+0f},
        {"atan", -0x1.89ad4p+1f, 0, -0x1.41a5eap+0f},
        {"atan", -0x1.4e4c5p+3f, 0, -0x1.79b176p+0f},
        {"cbrt", -0x1.09f72cp+9f, 0, -0x1.034796p+3f},
        {"cbrt", 0x1.c2ea28p+8f, 0, 0x1.eac526p+2f},
        {"atan2", -0x1.73986cp+0f, 0x1.35a78p+0f, -0x1.c08c76p-1f},
        {"atan2", 0x1.8e1938p+0f, 0x1.7204ep+1f, 0x1.f9626cp-2f},
        // Far from zero: the reduction by pi/2 needs many bits of 2/pi.
        {"sin", 0x1.8p+100f, 0, static_cast<float>(std::sin(0x1.8p+100))},
        {"cos", -0x1.fffffep+127f, 0, static_cast<float>(std::cos(-0x1.fffffep+127))},
        {"tan", 0x1.5p+30f, 0, static_cast<float>(std::tan(0x1.5p+30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.y));
        EXPECT_EQ(Bits(Ours(c.name, c.y, c.x)), Bits(c.expected));
        EXPECT_EQ(Bits(Library(c.name, c.y, c.x)), Bits(c.expected));
    }
}

TEST(FloatMath, SineAndCosineOfOneArgumentTogetherMatchEachAlone) {
    // Taken together the compiler asks the library for both at once (sincosf).
    const float x = Opaque(-0x1.e089a6p+3f);
    const float s = std::sin(x), c = std::cos(x);
    EXPECT_EQ(Bits(s), Bits(Sin(x)));
    EXPECT_EQ(Bits(c), Bits(Cos(x)));
    EXPECT_EQ(Bits(s), Bits(-0x1.465d74p-1f));
}

TEST(FloatMath, KeepsTheStandardsSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pi = static_cast<float>(3.141592653589793);
    const float halfPi = static_cast<float>(1.5707963267948966);
    const Case cases[] = {
        {"sin", -0.0f, 0, -0.0f},
        {"tan", -0.0f, 0, -0.0f},
        {"cos", 0.0f, 0, 1.0f},
        {"asin", 1.0f, 0, halfPi},
        {"asin", -0.0f, 0, -0.0f},
        {"acos", -1.0f, 0, pi},
        {"acos", 1.0f, 0, 0.0f},
        {"acos", 0.0f, 0, halfPi},
        {"atan", -inf, 0, -halfPi},
        {"atan", -0.0f, 0, -0.0f},
        {"atan2", 0.0f, -0.0f, pi},
        {"atan2", -0.0f, -1.0f, -pi},
        {"atan2", -0.0f, 0.0f, -0.0f},
        {"atan2", 2.0f, 0.0f, halfPi},
        {"atan2", -inf, inf, -static_cast<float>(0.7853981633974483)},
        {"atan2", 1.0f, -inf, pi},
        {"cbrt", -27.0f, 0, -3.0f},
        {"cbrt", 0x1p-149f, 0, static_cast<float>(std::cbrt(0x1p-149))},
        {"hypot", inf, std::nanf(""), inf},
        {"hypot", 3e38f, 3e38f, inf},
        {"hypot", 3.0f, -4.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.y) + ", " +
                     std::to_string(c.x));
        EXPECT_EQ(Bits(Ours(c.name, c.y, c.x)), Bits(c.expected));
    }
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::nanf(""))));
    EXPECT_TRUE(std::isnan(Asin(1.0000001f)));
    EXPECT_TRUE(std::isnan(Atan2(std::nanf(""), 1.0f)));
}

}  // namespace
