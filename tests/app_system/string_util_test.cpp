#include "app_system/string_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using app_system::StringUtil;

TEST(StringUtilTest, ToSignedInt) {
    EXPECT_EQ(StringUtil::ToSigned(5), "+5");
    EXPECT_EQ(StringUtil::ToSigned(-5), "-5");
    EXPECT_EQ(StringUtil::ToSigned(0), "+");
    EXPECT_EQ(StringUtil::ToSigned(INT_MAX), "+2147483647");
    EXPECT_EQ(StringUtil::ToSigned(INT_MIN), "-2147483648");
}

TEST(StringUtilTest, ToSignedFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {2.0f, "+2"},    {-2.0f, "-2"},    {1.5f, "+1.5"},   {-12.34f, "-12.3"},
        {1.25f, "+1.3"}, {-1.25f, "-1.3"}, {0.35f, "+.4"},   {-0.35f, "-.4"},
        {0.05f, "+.1"},  {9.96f, "+10"},   {99.95f, "+100"}, {0.0f, "+"},
        {-0.0f, "+"},    {0.04f, "+"},     {-0.04f, "+"},    {1e10f, "+10000000000"},
        {NAN, "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::ToSigned(c.value), c.text) << c.value;
}

TEST(StringUtilTest, SnakeToUpperCamel) {
    struct Case {
        const char* str;
        const char* separater;
        const char* result;
    };
    const Case cases[] = {
        {"ab__cd", "", "AbCd"},
        {"ab__cd", "-", "Ab-Cd"},
        {"_hello_world_", "", "HelloWorld"},
        {"Already_Upper", " ", "Already Upper"},
        {"\xC3\xA9t\xC3\xA9_\xC3\xA7"
         "a",
         "",
         "\xC3\x89t\xC3\xA9\xC3\x87"
         "a"},  // été_ça -> ÉtéÇa
        {"___", "-", ""},
        {"", "-", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::SnakeToUpperCamel(c.str, c.separater), c.result) << c.str;
}

TEST(StringUtilTest, SnakeToLowerCamel) {
    EXPECT_EQ(StringUtil::SnakeToLowerCamel("hello_world"), "helloWorld");
    EXPECT_EQ(StringUtil::SnakeToLowerCamel("Hello_World"), "helloWorld");
    // A leading underscore must not eat the first letter.
    EXPECT_EQ(StringUtil::SnakeToLowerCamel("_foo_bar"), "fooBar");
    EXPECT_EQ(StringUtil::SnakeToLowerCamel("___"), "");
    EXPECT_EQ(StringUtil::SnakeToLowerCamel(""), "");
}

TEST(StringUtilTest, TrimDelimiter) {
    EXPECT_EQ(StringUtil::TrimDelimiter("key:value", ":"), "value");
    EXPECT_EQ(StringUtil::TrimDelimiter("a:b:c", ":"), "b:c");
    EXPECT_EQ(StringUtil::TrimDelimiter("prefix--rest", "--"), "rest");
    EXPECT_EQ(StringUtil::TrimDelimiter("trailing:", ":"), "");
    EXPECT_EQ(StringUtil::TrimDelimiter("none", ":"), "none");
    EXPECT_EQ(StringUtil::TrimDelimiter("none", ""), "none");
}
