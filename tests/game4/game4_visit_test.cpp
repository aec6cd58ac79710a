#include <gtest/gtest.h>

#include <algorithm>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game4/game4_throw_planner.h"
#include "game4_fixture.h"
#include "sound/sound_manager.h"

namespace {

using SceneStatus = Game4Scene::GameStatus;

class Game4VisitTest : public Game4Fixture {
  protected:
    bool ResultShown() { return scene->resultView->root->ActiveSelf(); }
    // No guide line is left drawn under the result screen.
    void ExpectNoGuideShown() {
        for (BezierCurveLine* curve : Course().curveLineList)
            EXPECT_FALSE(curve->gameObject().ActiveSelf()) << curve->gameObject().name;
    }
    // Plays every throw with the bend that passes the obstacles.
    void PlayToWin() {
        while (Course().currentStatus == Game4GameController::GameStatus::Main) {
            Throw(game4_planner::ChooseBend(Course()).bend);
            WaitForAim();
        }
    }
};

TEST_F(Game4VisitTest, OpensOnTheStartViewWithTheStagesCourse) {
    BootStage(4);  // three characters, the second obstacle layout
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(scene->gameView->levelText->GetText(), "LEVEL 12");
    ASSERT_EQ(scene->gameController, scene->gameControllerList[1]);
    for (Game4GameController* course : scene->gameControllerList)
        EXPECT_EQ(course->root->ActiveSelf(), course == scene->gameController);
    const auto& layouts = Course().obstacleList;
    for (size_t k = 0; k < layouts.size(); ++k) EXPECT_EQ(layouts[k]->ActiveSelf(), k == 1);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Not Found"));
}

TEST_F(Game4VisitTest, UnknownStageIdPlaysStageZero) {
    BootStage(77);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Not Found Stage Id:77"));
    EXPECT_EQ(scene->gameController, scene->gameControllerList[0]);
    EXPECT_TRUE(Course().obstacleList[0]->ActiveSelf());
}

TEST_F(Game4VisitTest, TapInTheFirstFrameIsIgnored) {
    SaveVisit(4, 12, 0);
    MainScene::nextSceneName = "Game4_ThrowHanger";
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    for (int i = 0; i < 10 && ActiveScene() != "Game4_ThrowHanger"; ++i) Step();
    scene = world.FindFirst<Game4Scene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->currentStatus, SceneStatus::None);
    scene->OnClickStartScreen();
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    Step();
    EXPECT_EQ(scene->currentStatus, SceneStatus::Start);
    Tap(center);
    EXPECT_EQ(scene->currentStatus, SceneStatus::Main);
}

TEST_F(Game4VisitTest, WonVisitRecordsTheClearAndMovesOn) {
    BootStage(2);
    StartPlay();
    EXPECT_TRUE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(scene->startView->root->ActiveSelf());
    PlayToWin();
    ASSERT_EQ(scene->currentStatus, SceneStatus::Result);
    EXPECT_EQ(scene->evaluation, EvaluationType::RankA);
    EXPECT_TRUE(Stored().isCleared) << "recorded before the result shows";
    EXPECT_FALSE(ResultShown());
    StepSeconds(0.3f + 2.3f);
    EXPECT_FALSE(ResultShown());
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    StepSeconds(0.1f);
    ASSERT_TRUE(ResultShown());
    ExpectNoGuideShown();
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_TRUE(scene->resultView->nextGameButton->ActiveSelf());
    EXPECT_FALSE(scene->resultView->retryButton->ActiveSelf());

    Tap(center);
    // Level 13 after the clear, in another game: a clear never repeats the game.
    const template_::SaveData record = Stored();
    EXPECT_EQ(record.level, 13);
    EXPECT_NE(record.gameType, 4);
    EXPECT_FALSE(record.isCleared);
    EXPECT_EQ(loadedScenes.back(), AppManager::SceneNameOf(record.gameType));
}

TEST_F(Game4VisitTest, LostVisitRetriesTheSameStage) {
    BootStage(3, 30);  // two characters: crates, a barrel and a shrub
    StartPlay();
    SoundManager::Instance()->ClearPlayHistory();
    Throw(0.0f);  // straight into the barrel
    ASSERT_TRUE(RunUntil([&] { return scene->currentStatus == SceneStatus::Result; }));
    EXPECT_EQ(scene->evaluation, EvaluationType::RankD);
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("06_hanger_miss"));
    ASSERT_TRUE(RunUntil([&] { return ResultShown(); }, 3.0f));
    ExpectNoGuideShown();
    EXPECT_FALSE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    EXPECT_TRUE(scene->resultView->retryButton->ActiveSelf());
    EXPECT_FALSE(scene->resultView->nextGameButton->ActiveSelf());
    const template_::SaveData before = Stored();
    EXPECT_FALSE(before.isCleared);

    const size_t loads = loadedScenes.size();
    Tap(center);
    ASSERT_EQ(loadedScenes.size(), loads + 1);
    EXPECT_EQ(loadedScenes.back(), "Game4_ThrowHanger");
    const template_::SaveData after = Stored();
    EXPECT_EQ(after.level, 30);
    EXPECT_EQ(after.stageId, 3);
    EXPECT_EQ(after.gameType, 4);

    // The same stage again, from its start view.
    Step();
    scene = world.FindFirst<Game4Scene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_EQ(scene->gameController, scene->gameControllerList[0]);
    EXPECT_TRUE(Course().obstacleList[2]->ActiveSelf());
}

TEST_F(Game4VisitTest, BuiltInPlayerWinsAndReportsTheVisit) {
    engine::Random::Seed(4);  // the hand's small aim errors
    BootStage(5, 80);
    RegisterAutoPlayStrategies();
    auto* player = GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>();
    player->visitCount = 1;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 * 40 && !world.IsQuitRequested(); ++i) Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(world.IsQuitRequested());
    EXPECT_NE(out.find("visit 1 level 80 game 4 stage 5 grade RankA cleared"), std::string::npos)
        << out;
}

}  // namespace

namespace {

class Game4AutoPlayLossTest : public Game4Fixture {};

TEST_F(Game4AutoPlayLossTest, BuiltInPlayerRetriesTheSameStageAfterALoss) {
    engine::Random::Seed(1);  // the hand's small aim errors on the retry
    BootStage(3, 30);         // two characters: crates, a barrel and a shrub
    RegisterAutoPlayStrategies();
    auto* player = GameRegistry::Instance()->gameObject().AddComponent<AutoPlayer>();
    player->visitCount = 2;
    testing::internal::CaptureStdout();
    // The player taps the start screen; before its hand has settled on a
    // throw, a tap without moving throws straight into the barrel.
    const bool aiming = RunUntil([&] {
        return scene->currentStatus == SceneStatus::Main &&
               Course().currentStatus == Game4GameController::GameStatus::Main;
    });
    if (aiming) {
        Step();
        Tap({center.x, 300.0f});
    }
    const bool lost = aiming && RunUntil([&] {
                          return scene->currentStatus == SceneStatus::Result &&
                                 scene->evaluation == EvaluationType::RankD;
                      });
    for (int i = 0; i < 60 * 60 && !world.IsQuitRequested(); ++i) Step();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(aiming) << out;
    ASSERT_TRUE(lost) << out;
    EXPECT_NE(out.find("visit 1 level 30 game 4 stage 3 grade RankD failed\n"
                       "visit 2 level 30 game 4 stage 3 grade RankA cleared\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(std::count(loadedScenes.begin(), loadedScenes.end(), "Game4_ThrowHanger"), 2);
    const auto first = std::find(loadedScenes.begin(), loadedScenes.end(), "Game4_ThrowHanger");
    ASSERT_LT(first + 1, loadedScenes.end());
    EXPECT_EQ(first[1], "Game4_ThrowHanger") << "the retry reloads the scene itself";
}

}  // namespace
