// The browser build reads and writes floating-point text with the portable
// forms (its C++ library lacks std::from_chars for floats); they must give the
// standard library's answers, to the character.
#include "engine/core/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/case_name.h"

namespace {

struct TextCase {
    const char* name;
    const char* text;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class PortableFromCharsTest : public ::testing::TestWithParam<TextCase> {};

template <class T>
void ExpectSameAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    T expected = T(-7), got = T(-7);  // left alone unless a number is read
    const auto want = std::from_chars(first, last, expected, std::chars_format::general);
    const auto have = engine::portable::FloatFromChars(first, last, got);
    EXPECT_EQ(have.ptr - first, want.ptr - first) << "characters read of \"" << text << "\"";
    EXPECT_EQ(have.ec, want.ec) << "\"" << text << "\"";
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got)) << "\"" << text << "\"";
    else
        EXPECT_EQ(got, expected) << "\"" << text << "\"";
}

TEST_P(PortableFromCharsTest, ReadsAsTheStandardLibraryDoes) {
    ExpectSameAsStandard<float>(GetParam().text);
    ExpectSameAsStandard<double>(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PortableFromCharsTest,
    ::testing::Values(TextCase{"Whole", "42"}, TextCase{"Fraction", "0.35"},
                      TextCase{"Negative", "-12.5"}, TextCase{"LeadingPoint", ".5"},
                      TextCase{"TrailingPoint", "5."}, TextCase{"Exponent", "1.5e3"},
                      TextCase{"NegativeExponent", "25E-2"},
                      TextCase{"ExponentWithoutDigits", "3e"}, TextCase{"ExponentSignOnly", "3e+"},
                      TextCase{"TrailingText", "1.5px"}, TextCase{"PlusSign", "+1"},
                      TextCase{"LeadingSpace", " 1"}, TextCase{"HexPrefix", "0x10"},
                      TextCase{"Empty", ""}, TextCase{"OnlyMinus", "-"}, TextCase{"OnlyPoint", "."},
                      TextCase{"Word", "abc"}, TextCase{"Infinity", "inf"},
                      TextCase{"LongInfinity", "-Infinity"}, TextCase{"NotANumber", "nan"},
                      TextCase{"Overflow", "1e400"}, TextCase{"ManyDigits", "3.14159265358979"},
                      // Either side of the stack copy's 63 characters.
                      TextCase{"SixtyThreeCharacters",
                               "0.7777777777777777777777777777777777777777777777777777777777777"},
                      TextCase{"SixtyFourCharacters",
                               "0.77777777777777777777777777777777777777777777777777777777777777"},
                      TextCase{"ManyMoreDigits",
                               "1."
                               "3333333333333333333333333333333333333333333333333333333333333333333"
                               "33333333333333333333333e-5 and more"}),
    CaseName());

TEST(PortableFixedToCharsTest, WritesTheFewestDecimalsThatReadBack) {
    const float values[] = {0.0f,    0.35f,      1.0f,
                            2.5f,    0.1f,       123.456f,
                            1e-3f,   1e20f,      std::numeric_limits<float>::max(),
                            3.0e-5f, 16777217.0f};
    for (float v : values) {
        char want[128], have[128];
        const auto w = std::to_chars(want, want + sizeof want, v, std::chars_format::fixed);
        const auto h = engine::portable::FixedToChars(have, have + sizeof have, v);
        ASSERT_EQ(h.ec, std::errc()) << v;
        EXPECT_EQ(std::string(have, h.ptr), std::string(want, w.ptr)) << v;
    }
}

TEST(PortableFixedToCharsTest, ReportsATooSmallBuffer) {
    char small[3];
    const auto r = engine::portable::FixedToChars(small, small + sizeof small, 123.5f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
