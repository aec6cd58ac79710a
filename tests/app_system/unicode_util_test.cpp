#include "app_system/unicode_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app_system::UnicodeUtil;

namespace {
const std::string E_ACUTE_DECOMPOSED = "e\xCC\x81";  // e + U+0301
const std::string GRINNING = "\xF0\x9F\x98\x80";     // U+1F600
const std::string SUN = "\xE2\x98\x80";              // U+2600
const std::string FAMILY =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string FLAG_JP = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";  // two regional indicators
}  // namespace

TEST(UnicodeUtilTest, TextElementsAreGraphemeClusters) {
    const std::string text = "a" + E_ACUTE_DECOMPOSED + FAMILY + FLAG_JP + "\r\n" + "\xE3\x81\x82";
    const std::vector<std::string_view> expected = {"a",    E_ACUTE_DECOMPOSED, FAMILY, FLAG_JP,
                                                    "\r\n", "\xE3\x81\x82"};
    EXPECT_EQ(UnicodeUtil::TextElements(text), expected);
    // Each broken byte is an element of its own.
    EXPECT_EQ(UnicodeUtil::TextElements("a\xFF\xFE"
                                        "b"),
              (std::vector<std::string_view>{"a", "\xFF", "\xFE", "b"}));
}

TEST(UnicodeUtilTest, IsSurrogateCharacter) {
    struct Case {
        std::string element;
        bool surrogate;
    };
    const Case cases[] = {
        {"a", false},
        {"\xE3\x81\x82", false},     // あ
        {"\xE2\x97\xBF", false},     // U+25FF, just below the symbol block
        {"\xE2\x9F\x80", false},     // U+27C0, just above it
        {SUN, true},                 // U+2600
        {"\xE2\x9E\xBF", true},      // U+27BF
        {GRINNING, true},            // outside the basic plane
        {E_ACUTE_DECOMPOSED, true},  // two code points
        {"\xCC\x81", true},          // a lone combining mark (Mn)
        {"\xE0\xA4\xBE", true},      // U+093E, a spacing mark (Mc)
        {"\xFF", true},              // broken UTF-8
        {"\xED\xA0\x80", true},      // an encoded surrogate is broken UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnicodeUtil::IsSurrogateCharacter(c.element), c.surrogate) << c.element;
}

TEST(UnicodeUtilTest, TrimSurrogateKeepsPlainCharactersInNfc) {
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("Hi" + GRINNING + " there" + SUN + "!"), "Hi there!");
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("caf" + E_ACUTE_DECOMPOSED + FAMILY + FLAG_JP), "caf");
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("a\xFF"
                                         "b"),
              "ab");
    // U+212B ANGSTROM SIGN is one code point; its NFC form is U+00C5.
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("\xE2\x84\xAB"), "\xC3\x85");
    EXPECT_EQ(UnicodeUtil::TrimSurrogate(""), "");
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("\xE3\x81\x82\xE3\x81\x84"), "\xE3\x81\x82\xE3\x81\x84");
}

TEST(UnicodeUtilTest, AdditionalPredicate) {
    const auto isDigit = [](std::string_view e) {
        return e.size() == 1 && e[0] >= '0' && e[0] <= '9';
    };
    EXPECT_EQ(UnicodeUtil::TrimSurrogate("a1b2" + GRINNING, isDigit), "ab");
    EXPECT_TRUE(UnicodeUtil::IsContainSurrogate("ab3", isDigit));
    EXPECT_FALSE(UnicodeUtil::IsContainSurrogate("abc", isDigit));
}

TEST(UnicodeUtilTest, IsContainSurrogate) {
    EXPECT_FALSE(UnicodeUtil::IsContainSurrogate(""));
    EXPECT_FALSE(UnicodeUtil::IsContainSurrogate("plain text, \xE3\x81\x82"));
    EXPECT_TRUE(UnicodeUtil::IsContainSurrogate("ok" + GRINNING));
    EXPECT_TRUE(UnicodeUtil::IsContainSurrogate("ok" + SUN));
    EXPECT_TRUE(UnicodeUtil::IsContainSurrogate("caf" + E_ACUTE_DECOMPOSED));
}
