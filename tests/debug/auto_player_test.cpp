#include "debug/auto_player.h"

#include <gtest/gtest.h>

#include "core/app_manager.h"
#include "core/game_registry.h"
#include "debug/auto_play_registry.h"
#include "support/game_fixture.h"

namespace {

class AutoPlayerTest : public GameFixture {
  protected:
    // Plays `visits` visits from wherever the game stands; returns standard output.
    std::string Play(int visits) {
        RegisterAutoPlayStrategies();
        GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>()->visitCount = visits;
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

}  // namespace
