/*
 * Checks the platform flags, which addresses OpenURL lets through, and the real process launch on
 * Linux. The address test installs its own opener, so nothing is launched, and removes it again,
 * since the launch test needs the default one.
 */
#include "app_system/application_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;
using app_system::ApplicationUtil;

TEST(ApplicationUtilTest, DesktopCountsAsEveryOtherPlatform) {
    EXPECT_FALSE(ApplicationUtil::IsiPhone());
    EXPECT_FALSE(ApplicationUtil::IsAndroid());
    EXPECT_FALSE(ApplicationUtil::IsWebGL());
    EXPECT_FALSE(ApplicationUtil::IsWebBuild());
    EXPECT_FALSE(ApplicationUtil::IsEditor());
}

TEST(ApplicationUtilTest, OpenUrlPassesOnlyAddressesToTheOpener) {
    std::vector<std::string> opened;
    ApplicationUtil::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::LogCapture log;
    EXPECT_TRUE(ApplicationUtil::OpenURL("https://example.com/contact?a=1&b=2"));
    EXPECT_TRUE(ApplicationUtil::OpenURL("mailto:support@example.com"));
    // In turn: empty, an option, no scheme, a file path, a scheme starting with a digit and a
    // scheme with a space. Each must log one warning, which gives the 6 below.
    for (const char* bad : {"", "--help", "example.com", "/etc/passwd", "1http://x", "ht tp://x"})
        EXPECT_FALSE(ApplicationUtil::OpenURL(bad)) << bad;
    // The opener refers to the local vector, so it must be removed before the test ends.
    ApplicationUtil::SetUrlOpener(nullptr);

    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/contact?a=1&b=2",
                                                "mailto:support@example.com"}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 6);
}

#if defined(__linux__) && !defined(__ANDROID__)
// The default desktop opener runs xdg-open with the address as its single
// argument; a stand-in on PATH records what it was given.
TEST(ApplicationUtilTest, DesktopOpenerSpawnsXdgOpenWithoutAShell) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("washday-open-test-" + std::to_string(rd()));
    fs::create_directories(dir);
    const fs::path out = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes its argument count and first argument under a temporary name and then
        // renames the file, so the polling below cannot read a half-written one.
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
               << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    // The test directory goes first so that its script is found before an installed xdg-open; the
    // old path stays behind it so the script can find mv.
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    // A shell would split this address at the space or semicolon, or run the touch command; a
    // direct launch passes it on unchanged.
    const std::string url =
        "https://example.com/a b?q=$(touch " + (dir / "pwned").string() + ");x='1'&y=\"2\"";
    const bool started = ApplicationUtil::OpenURL(url);
    // Restored before the assertion, which would leave the test early on failure.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The script runs as a separate process, so its output may appear after OpenURL returns; the
    // wait is capped at ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    const std::string args(std::istreambuf_iterator<char>(in), {});
    // The leading 1 is the argument count: the whole address arrived as one argument.
    EXPECT_EQ(args, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}
#endif

}  // namespace
