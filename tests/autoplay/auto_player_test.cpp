#include "autoplay/auto_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "core/routing/app_manager.h"
#include "game1/game1_scene.h"
#include "game3/game3_scene.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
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

// A coverage visit whose share stands still is stuck, however busily the
// player moves the tool.
TEST_F(AutoPlayerTest, AnIroningVisitWhoseShareStandsStillIsReportedStuck) {
    SaveVisit(3, 3, 1);
    Boot("Game3_IronTheLaundry");
    RegisterAutoPlayStrategies();
    auto* player = GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>();
    player->visitCount = 1;
    player->stuckSeconds = 8.0f;
    auto* scene = world.FindFirst<Game3Scene>();
    ASSERT_NE(scene, nullptr);
    scene->paintController->SetEnabled(false);  // no stroke, no measurement
    ::testing::internal::CaptureStdout();
    int frames = 0;
    for (; frames < 60 * 20 && !world.IsQuitRequested(); ++frames) Step();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(world.IsQuitRequested()) << out;
    EXPECT_EQ(world.ExitCode(), 1);
    const std::string stuck = "autoplay stuck: Game3_IronTheLaundry 2:0.0% moves ";
    const size_t at = out.find(stuck);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GT(std::stoi(out.substr(at + stuck.size())), 10) << "the iron was moved all along";
}

}  // namespace
