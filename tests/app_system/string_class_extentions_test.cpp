#include "app_system/string_class_extentions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"

TEST(StringClassExtentionsTest, NullOrEmpty) {
    const char* none = nullptr;
    EXPECT_TRUE(StringClassExtentions::IsNullOrEmpty(none));
    EXPECT_TRUE(StringClassExtentions::IsNullOrEmpty(""));
    EXPECT_TRUE(StringClassExtentions::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(StringClassExtentions::IsNullOrEmpty(std::string(" ")));
    EXPECT_FALSE(StringClassExtentions::IsNotNullOrEmpty(none));
    EXPECT_TRUE(StringClassExtentions::IsNotNullOrEmpty("x"));
}

TEST(StringClassExtentionsTest, FormatStringIsPositional) {
    EXPECT_EQ(StringClassExtentions::FormatString("{1}-{0}-{1}", 7, "a"), "a-7-a");
    EXPECT_EQ(StringClassExtentions::FormatString("{{0}} is {0}", 2.5f), "{0} is 2.5");
    EXPECT_EQ(StringClassExtentions::FormatString(std::string("no args")), "no args");
}

TEST(StringClassExtentionsTest, MalformedFormatLogsAndReturnsTheFormat) {
    for (const char* format : {"{0", "{2}", "{x}"}) {
        engine::LogCapture log;
        EXPECT_EQ(StringClassExtentions::FormatString(format, 1), format);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << format;
    }
}

TEST(StringClassExtentionsTest, RichTextTags) {
    EXPECT_EQ(StringClassExtentions::FormatSize("Great!", 64), "<size=64>Great!</size>");
    EXPECT_EQ(StringClassExtentions::FormatColor("Great!", "#FF8800"),
              "<color=#FF8800>Great!</color>");
    EXPECT_EQ(StringClassExtentions::FormatColor(StringClassExtentions::FormatSize("x", 10), "red"),
              "<color=red><size=10>x</size></color>");
}
