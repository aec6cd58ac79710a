#include "core/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/scene_registry.h"
#include "debug/debug_tools.h"
#include "engine/core/world.h"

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

namespace {

// A release build's registry: the game's scenes and no developer scenes.
class StartSceneChoiceTest : public ::testing::Test {
  protected:
    engine::World world;
    void SetUp() override { RegisterGameScenes(world); }
    StartSceneChoice Choose(const std::string& scene, bool fromPage = false) {
        return ChooseStartScene(world, scene, DebugSceneNames(), fromPage);
    }
};

TEST_F(StartSceneChoiceTest, AReleaseBuildRefusesEveryDeveloperSceneByName) {
    ASSERT_FALSE(world.HasScene("TestMenu"));
    for (const std::string& name : DebugSceneNames()) {
        const StartSceneChoice start = Choose(name);
        EXPECT_EQ(start.problem.exitCode, 2) << name;
        EXPECT_EQ(start.problem.error,
                  "--scene " + name +
                      ": this build has no developer scenes (they come with debug builds)");
        EXPECT_EQ(start.scene, "") << name;
    }
}

TEST_F(StartSceneChoiceTest, ThePageIgnoresADeveloperSceneAndShowsTheTitle) {
    const StartSceneChoice start = Choose("TestMenu", true);
    EXPECT_EQ(start.problem.error, "");
    EXPECT_EQ(start.scene, "") << "the title";
    EXPECT_NE(start.warning.find("scene=TestMenu is ignored"), std::string::npos) << start.warning;
    EXPECT_EQ(Choose("Nowhere", true).problem.exitCode, 2) << "only developer scenes are ignored";
}

TEST_F(StartSceneChoiceTest, GameScenesStartAndOtherNamesAreUnknown) {
    EXPECT_EQ(Choose("Game3_IronTheLaundry").scene, "Game3_IronTheLaundry");
    EXPECT_EQ(Choose("Game3_IronTheLaundry", true).scene, "Game3_IronTheLaundry");
    const StartSceneChoice unknown = Choose("Nowhere");
    EXPECT_EQ(unknown.problem.error, "unknown scene: Nowhere");
    EXPECT_EQ(unknown.problem.exitCode, 2);
}

TEST_F(StartSceneChoiceTest, ADevelopmentBuildOpensTheDeveloperScenes) {
    RegisterDebugTools(world);
    for (const std::string& name : DebugSceneNames()) {
        const StartSceneChoice start = Choose(name);
        EXPECT_EQ(start.scene, name);
        EXPECT_EQ(start.problem.error, "") << name;
    }
}

}  // namespace

namespace {

TEST(CommandLineTest, TheLanguageIsOneWeShip) {
    for (const char* code : {"en", "ja", "es"})
        EXPECT_EQ(ParseCommandLine({"--lang", code}).options.language, code) << code;
    EXPECT_EQ(ParseCommandLine({"--headless"}).options.language, "");  // the system's
    for (const char* bad : {"fr", "JA", "ja_JP", "english"}) {
        CommandLineResult r = ParseCommandLine({"--lang", bad});
        EXPECT_NE(r.error.find("--lang takes en, ja or es, not '" + std::string(bad) + "'"),
                  std::string::npos)
            << bad << ": " << r.error;
    }
    EXPECT_NE(ParseCommandLine({"--lang", ""}).error, "");
}

TEST(CommandLineTest, AnEmptyValueIsRefusedNotTakenAsTheDefault) {
    for (const char* option : {"--data-dir", "--assets", "--scene", "--screenshot"}) {
        CommandLineResult r = ParseCommandLine({"--headless", option, ""});
        EXPECT_EQ(r.error, std::string("option ") + option + " needs a value, not an empty one");
    }
    EXPECT_EQ(ParseCommandLine({"--data-dir", "/tmp/x"}).options.dataDir, "/tmp/x");
}

TEST(CommandLineTest, AnAssetsFolderWithoutGameDataIsRefused) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("washday-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "MasterData");
    CommandLine o;
    o.assetsDir = dir.string();
    CommandLineProblem p = CheckCommandLine(o);
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_NE(p.error.find(dir.string() + ": no game data there"), std::string::npos) << p.error;
    // One stage table is enough: a build may ship some of the mini-games.
    std::ofstream(dir / "MasterData" / "Game3Stage.csv") << "id,minLevel,maxLevel\n1,1,999\n";
    EXPECT_EQ(CheckCommandLine(o).error, "");
    fs::remove_all(dir);
}

}  // namespace
