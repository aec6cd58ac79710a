// The hanger game gets harder as the player's level rises: a stage that comes
// in later (a higher minLevel) is never easier to win for a hand that aims
// at the best bend and is a little off, and the last stages are clearly
// harder than the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/records/master_stage_data.h"
#include "core/routing/app_manager.h"
#include "game4/game4_throw_planner.h"
#include "game4_fixture.h"

namespace {

class Game4DifficultyTest : public Game4Fixture {
  protected:
    // The chance to win a whole course: every throw must pass.
    float WinChance(Game4GameController& course, int obstacleType) {
        course.Show();
        course.Setup(obstacleType);
        float chance = 1.0f;
        for (int i = 0; i < course.CurveCount(); ++i) {
            course.currentIndex = i;
            chance *= game4_planner::PassChance(course);
        }
        course.Hide();
        return chance;
    }
};

TEST_F(Game4DifficultyTest, LaterStagesAreHarder) {
    BootStage(0);
    std::vector<MasterGame4StageData> stages =
        *AppManager::Instance()->GetMasterGame4StageDataList();
    ASSERT_GE(stages.size(), 4u);
    std::stable_sort(stages.begin(), stages.end(),
                     [](const auto& a, const auto& b) { return a.minLevel < b.minLevel; });
    std::vector<float> chances;
    for (const MasterGame4StageData& s : stages) {
        ASSERT_LT(s.controllerId, static_cast<int>(scene->gameControllerList.size()));
        chances.push_back(WinChance(*scene->gameControllerList[static_cast<size_t>(s.controllerId)],
                                    s.obstacleType));
        std::printf("stage %d (levels %d-%d): win chance %.3f\n", s.id, s.minLevel, s.maxLevel,
                    chances.back());
    }
    for (size_t k = 1; k < stages.size(); ++k)
        EXPECT_LE(chances[k], chances[k - 1] + 0.01f)
            << "stage " << stages[k].id << " is easier than stage " << stages[k - 1].id;
    EXPECT_GT(chances.front(), 0.97f) << "the first stage is a warm-up";
    EXPECT_LT(chances.back(), chances.front() - 0.2f) << "the last stages are a real test";
}

}  // namespace
