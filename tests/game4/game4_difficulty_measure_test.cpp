// How hard each stage of the hanger game is for the built-in player: one
// visit per stage and seed, 20 seeds per stage, then a table of the losses.
// A measurement, not a check (about a minute under the sanitizers), so it is
// disabled; run it with
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='*Game4StageDifficulty*'
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "engine/random/random.h"
#include "game4_fixture.h"

namespace {

constexpr int STAGES = 10;
constexpr int SEEDS = 20;

class Game4StageDifficulty : public Game4Fixture,
                             public testing::WithParamInterface<std::tuple<int, int>> {
  public:
    static void TearDownTestSuite() {
        if (lost().empty()) return;
        std::printf("stage  lost of %d\n", SEEDS);
        for (const auto& [stage, n] : lost()) std::printf("%5d  %d\n", stage, n);
    }

  protected:
    static std::map<int, int>& lost() {
        static std::map<int, int> table;
        return table;
    }
};

TEST_P(Game4StageDifficulty, DISABLED_BuiltInPlayerVisit) {
    const auto [stageId, seed] = GetParam();
    engine::Random::Seed(static_cast<uint32_t>(seed));
    BootStage(stageId);
    RegisterAutoPlayStrategies();
    auto* player = GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>();
    player->visitCount = 1;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 * 60 && !world.IsQuitRequested(); ++i) Step();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(world.IsQuitRequested()) << out;
    lost()[stageId] += out.find("grade RankA") == std::string::npos ? 1 : 0;
}

INSTANTIATE_TEST_SUITE_P(StagesAndSeeds, Game4StageDifficulty,
                         testing::Combine(testing::Range(0, STAGES), testing::Range(1, SEEDS + 1)));

}  // namespace
