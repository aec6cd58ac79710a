#pragma once
// Boots the real game headless: "Main" with every service, then the scene the
// test asks for. Offers frame stepping, taps and drags through the scripted
// pointer, and the captured log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/main_scene.h"
#include "core/records/save_data.h"
#include "core/scene_registry.h"
#include "debug/debug_tools.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

class GameFixture : public ::testing::Test {
  protected:
    engine::World world;
    engine::LogCapture log;
    std::vector<std::string> loadedScenes;

    std::filesystem::path dataDir;

    void SetUp() override {
        // Each test plays on a fresh device: its own, empty data folder.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("washday-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                   "-" + info->name());
        std::filesystem::remove_all(dataDir);
        engine::SaveStore::SetDataDir(dataDir);
        engine::Log::SetConsoleEnabled(false);
        // The tests run a development build: the developer's tools are in.
        RegisterGameScenes(world);
        RegisterDebugTools(world);
        world.AddSceneLoadedListener([this](const std::string& n) { loadedScenes.push_back(n); });
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        engine::Log::SetFilter(engine::LogType::Info);
        MainScene::nextSceneName = "Title";
        engine::SaveStore::SetDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // Stores the record of a visit to mini-game `game` at `level`, stage
    // `stageId`, as the routing scene would have chosen it.
    void SaveVisit(int game, int level, int stageId) {
        template_::SaveData record;
        record.level = level;
        record.gameType = game;
        record.stageId = stageId;
        ASSERT_TRUE(record.Save());
    }
    // Boots through "Main" and runs frames until `scene` is active.
    void Boot(const std::string& scene = "Title") {
        MainScene::nextSceneName = scene;
        ASSERT_TRUE(world.LoadSceneNow("Main"));
        for (int i = 0; i < 10 && ActiveScene() != scene; ++i) Step();
        ASSERT_EQ(ActiveScene(), scene);
    }
    std::string ActiveScene() const { return world.GetActiveScene()->GetName(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Positions in screen pixels, origin bottom-left.
    void Tap(glm::vec2 at) {
        engine::ScriptedPointer::Press(at);
        engine::ScriptedPointer::Release(at);
        Step(2);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        engine::ScriptedPointer::Press(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            engine::ScriptedPointer::MoveTo(from + (to - from) * (float(i) / float(frames)));
            Step();
        }
        engine::ScriptedPointer::Release(to);
        Step();
    }
};
