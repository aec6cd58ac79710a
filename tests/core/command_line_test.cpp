#include "core/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, WindowSizeTakesWidthByHeight) {
    CommandLineResult r = ParseCommandLine({"--window-size", "443x960", "--frames", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.windowWidth, 443);
    EXPECT_EQ(r.options.windowHeight, 960);
    EXPECT_EQ(r.options.frames, 3);
    EXPECT_EQ(ParseCommandLine({}).options.windowWidth, 0) << "no option keeps the platform's size";
}

TEST(CommandLineTest, MalformedWindowSizeIsRefused) {
    for (const char* bad : {"443", "443x", "x960", "0x960", "443x-1", "443x960x2", "wide"}) {
        CommandLineResult r = ParseCommandLine({"--window-size", bad});
        EXPECT_NE(r.error.find("--window-size"), std::string::npos) << bad;
    }
    EXPECT_NE(ParseCommandLine({"--window-size"}).error, "");
}

}  // namespace
