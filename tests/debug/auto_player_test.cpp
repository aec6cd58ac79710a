#include "debug/auto_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app_manager.h"
#include "core/game_registry.h"
#include "debug/auto_play_registry.h"
#include "game1/game1_scene.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"

namespace {

class AutoPlayerTest : public GameFixture {
  protected:
    // Plays `visits` visits from wherever the game stands; returns standard output.
    // With `visits` 0, goes on with the player already added.
    std::string Play(int visits) {
        if (visits > 0) {
            RegisterAutoPlayStrategies();
            GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>()->visitCount = visits;
        }
        ::testing::internal::CaptureStdout();
        for (int frame = 0; frame < 60 * 60 && !world.IsQuitRequested(); ++frame) Step();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(AutoPlayerTest, VisitLineNamesTheGameAndStageOfAMiniGameStartedDirectly) {
    Boot("Game1_CatchTheLaundry");
    std::string out = Play(1);
    ASSERT_TRUE(world.IsQuitRequested()) << out;
    EXPECT_EQ(world.ExitCode(), 0);
    // A fresh player at level 1: stage 1 is the only row of game 1 covering it.
    EXPECT_NE(out.find("visit 1 level 1 game 1 stage 1 grade Great cleared\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("autoplay done: 1 visits, level 2\n"), std::string::npos) << out;
}

TEST_F(AutoPlayerTest, AnswersTheSavingOffNoticeThatOpensUnderItsFingerAndPlaysOn) {
    Boot("Game1_CatchTheLaundry");
    RegisterAutoPlayStrategies();
    GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>()->visitCount = 2;
    // Into the catching, the finger on the basket.
    Game1Scene* scene = world.FindFirst<Game1Scene>();
    for (int frame = 0; frame < 600 && scene->currentStatus != Game1Scene::GameStatus::Main;
         ++frame)
        Step();
    ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Main);
    // The disk goes away during the visit: the clear's save fails and the
    // notice opens while the built-in player still holds the basket.
    std::ofstream(dataDir.string() + "-file") << "not a folder";
    engine::SaveStore::SetDataDir(dataDir.string() + "-file/data");
    std::string out = Play(0);
    std::filesystem::remove(dataDir.string() + "-file");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot create data folder")) << out;
    ASSERT_TRUE(world.IsQuitRequested()) << out;
    EXPECT_NE(out.find("autoplay done: 2 visits"), std::string::npos) << out;
    EXPECT_NE(out.find("saving is off"), std::string::npos) << out;
    EXPECT_EQ(world.ExitCode(), 1);
    EXPECT_EQ(DialogManager::Instance()->Get<GeneralDialog>(), nullptr);
}

}  // namespace
