// How long a visit of the stain game takes a steady, natural-speed scrub: the
// built-in player, which rubs the soap over the nearest stain at about two
// garment widths a second, through the same finger a person uses. On average
// every stage takes it 8 to 15 s of play (a small garment with few stains a
// little less, a big one with many a little more), and later stages longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "core/routing/app_manager.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game5/create_stains.h"
#include "game5/game5_scene.h"
#include "game5/remove_stains_controller.h"
#include "support/game_fixture.h"

namespace {

class Game5PaceTest : public GameFixture {
  protected:
    // Seconds of play (start tap to clear) for one visit of `stageId`.
    float PlaySeconds(const MasterGame5StageData& stage, uint32_t seed, int& stains) {
        engine::Random::Seed(seed);
        template_::SaveData record;
        record.level = stage.minLevel;
        record.gameType = 5;
        record.stageId = stage.id;
        EXPECT_TRUE(record.Save());
        Boot("Game5_RemoveStains");
        RegisterAutoPlayStrategies();
        GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>()->visitCount = 1;
        auto* scene = world.FindFirst<Game5Scene>();
        double started = -1.0;
        ::testing::internal::CaptureStdout();
        for (int frame = 0;
             frame < 60 * 60 && scene->currentStatus != Game5Scene::GameStatus::Clear; ++frame) {
            Step();
            if (started < 0.0 && scene->currentStatus == Game5Scene::GameStatus::Main)
                started = engine::Time::GameTime();
        }
        ::testing::internal::GetCapturedStdout();
        stains = scene->removeStains->createStains->PlacedCount();
        EXPECT_EQ(scene->currentStatus, Game5Scene::GameStatus::Clear);
        return static_cast<float>(engine::Time::GameTime() - started);
    }
};

TEST_F(Game5PaceTest, AStageTakesANaturalScrubEightToFifteenSecondsAndLaterOnesLonger) {
    Boot("Title");
    const std::vector<MasterGame5StageData> stages =
        *AppManager::Instance()->GetMasterGame5StageDataList();
    ASSERT_FALSE(stages.empty());
    float previous = 0.0f;
    for (const MasterGame5StageData& stage : stages) {
        std::vector<float> times;
        for (uint32_t seed : {1u, 2u, 3u}) {
            int stains = 0;
            const float t = PlaySeconds(stage, seed, stains);
            std::printf("stage %d seed %u: %d stains, %.1f s\n", stage.id, seed, stains, t);
            times.push_back(t);
            EXPECT_GE(t, 6.0f) << "stage " << stage.id << " seed " << seed;
            EXPECT_LE(t, 17.0f) << "stage " << stage.id << " seed " << seed;
        }
        const float mean = std::accumulate(times.begin(), times.end(), 0.0f) / times.size();
        std::printf("stage %d mean %.1f s\n", stage.id, mean);
        EXPECT_GE(mean, 8.0f) << "stage " << stage.id;
        EXPECT_LE(mean, 15.0f) << "stage " << stage.id;
        EXPECT_GE(mean, previous) << "stage " << stage.id << " is easier than the one before";
        previous = mean;
    }
}

}  // namespace
