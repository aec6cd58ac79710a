#include <gtest/gtest.h>

#include <array>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "game2_fixture.h"

namespace {

class Game2AutoPlayTest : public Game2Fixture {};

// The built-in player pours toward the targets through the buttons alone,
// washes, and reports the visit with its grade.
TEST_F(Game2AutoPlayTest, PlaysAThreeDetergentStageToAGoodGrade) {
    RegisterAutoPlayStrategies();
    Enter(7, 30);  // three kinds in equal parts
    auto* player = GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>();
    player->visitCount = 1;
    ::testing::internal::CaptureStdout();
    std::array<int, 3> counted{};
    for (int i = 0; i < 60 * 90 && !world.IsQuitRequested(); ++i) {
        if (world.FindFirst<Game2Scene>() == scene) counted = scene->injectionDetergentNums;
        Step();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(world.IsQuitRequested()) << out;
    EXPECT_EQ(world.ExitCode(), 0) << out;
    EXPECT_NE(out.find("visit 1 level 30 game 2 stage 7 grade RankA cleared"), std::string::npos)
        << out;
    for (int slot = 0; slot < 3; ++slot) EXPECT_GT(counted[slot], 0) << "poured with the buttons";
}

}  // namespace
