#include <gtest/gtest.h>

#include "core/routing/app_manager.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/label.h"
#include "game1/basket_controller.h"
#include "game1/catch_effect.h"
#include "game1/cloth_fall.h"
#include "game1/game1_scene.h"
#include "game1/game1_views.h"
#include "game1/spawn_manager.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"

namespace {

class Game1VisitTest : public GameFixture {
  protected:
    Game1Scene* scene = nullptr;
    glm::vec2 center{270, 480};

    void SetUp() override {
        GameFixture::SetUp();
        SaveVisit(1, 12, 1);
        Boot("Game1_CatchTheLaundry");
        Step();
        scene = world.FindFirst<Game1Scene>();
        ASSERT_NE(scene, nullptr);
    }
    // Holds the basket under the garment in flight, as a player would.
    void PlayUntilCaught(int catches) {
        for (int frame = 0; frame < 60 * 20 && scene->basketController->GetClothNum() < catches;
             ++frame) {
            if (engine::GameObject* g = scene->spawnManager->fallObject.Get()) {
                float x = g->GetComponent<ClothFall>()->controlPointList.at(3).x;
                glm::vec3 p = scene->basketController->transform().GetPosition();
                scene->basketController->transform().SetPosition({x, p.y, p.z});
            }
            Step();
        }
    }
};

TEST_F(Game1VisitTest, OpensOnTheStartViewWithTheStoredLevel) {
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(scene->resultView->root->ActiveSelf());
    EXPECT_EQ(scene->gameView->levelText->GetText(), "LEVEL 12");
    EXPECT_EQ(scene->gameView->progressBar->Current(), 0.0f);
    EXPECT_FALSE(scene->spawnManager->gameObject().ActiveSelf());
}

TEST_F(Game1VisitTest, WholeVisit) {
    // A tap in the settling time is ignored.
    Tap(center);
    EXPECT_NE(scene->currentStatus, Game1Scene::GameStatus::Main);
    StepSeconds(0.5f);
    EXPECT_EQ(scene->currentStatus, Game1Scene::GameStatus::Start);
    Tap(center);
    ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Main);
    EXPECT_TRUE(scene->gameView->root->ActiveSelf());
    EXPECT_EQ(scene->basketController->clearClothNum, 4);

    // Catches go through the basket's trigger; the bar moves in quarters.
    for (int n = 1; n <= 3; ++n) {
        PlayUntilCaught(n);
        ASSERT_EQ(scene->basketController->GetClothNum(), n);
        Step();
        EXPECT_FLOAT_EQ(scene->gameView->progressBar->Current(), n / 4.0f);
    }
    SoundManager* sound = SoundManager::Instance();
    EXPECT_TRUE(sound->WasPlayed<template_::SEContainer>("01_catch"));

    PlayUntilCaught(4);
    EXPECT_EQ(scene->currentStatus, Game1Scene::GameStatus::Clear);
    // Recorded as cleared before the caption shows; the screen is empty for the effect.
    template_::SaveData record;
    record.Load();
    EXPECT_TRUE(record.isCleared);
    EXPECT_FALSE(scene->resultView->root->ActiveSelf());
    EXPECT_TRUE(sound->WasPlayed<template_::SEContainer>("04_cheer"));
    Tap(center);
    EXPECT_EQ(ActiveScene(), "Game1_CatchTheLaundry") << "no way on before the result shows";
    StepSeconds(2.0f);
    EXPECT_TRUE(scene->resultView->root->ActiveSelf());

    Tap(center);
    EXPECT_EQ(loadedScenes.size(), 3u);
    record.Load();
    EXPECT_EQ(record.level, 13);
    EXPECT_FALSE(record.isCleared);
    // Another shipped game covers level 13, and a clear never repeats the game.
    EXPECT_NE(record.gameType, 1);
    EXPECT_EQ(loadedScenes.back(), AppManager::SceneNameOf(record.gameType));
}

TEST_F(Game1VisitTest, DoubleResultTapInOneFrameRaisesTheLevelOnce) {
    AppManager::Instance()->GameClear();
    scene->OnClickResultScreen();
    scene->OnClickResultScreen();
    Step();
    template_::SaveData record;
    record.Load();
    EXPECT_EQ(record.level, 13);
    EXPECT_NE(record.gameType, 1);
    EXPECT_EQ(ActiveScene(), AppManager::SceneNameOf(record.gameType));
}

TEST_F(Game1VisitTest, CatchAndClearShowTheirEffectsInTheBuiltScene) {
    StepSeconds(0.5f);
    Tap(center);
    ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Main);
    BasketController* basket = scene->basketController;
    ASSERT_NE(basket->stateMachine, nullptr);
    ASSERT_NE(basket->catchEffect, nullptr);
    PlayUntilCaught(1);
    ASSERT_EQ(basket->GetClothNum(), 1);
    EXPECT_TRUE(basket->stateMachine->GetCurrentAnimatorStateInfo(0).IsName("In"));
    const CatchEffect& burst = *basket->catchEffect;
    auto shown = burst.emojiEffect->GetComponent<engine::ParticleSystemRenderer>()
                     ->GetMaterial()
                     ->GetMainTexture();
    EXPECT_NE(std::find(burst.emojiList.begin(), burst.emojiList.end(), shown),
              burst.emojiList.end())
        << "one of the scene's emoji";

    PlayUntilCaught(4);
    ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Clear);
    const Game1ResultEffect& result = *scene->resultView->resultEffect;
    auto great = std::find_if(result.emojiList.begin(), result.emojiList.end(), [](const auto& e) {
        return e.evaluation == Game1ResultEffect::GameEvaluation::Great;
    });
    ASSERT_NE(great, result.emojiList.end()) << "the scene has an emoji for its only grade";
    EXPECT_EQ(result.emojiEffect->GetComponent<engine::ParticleSystemRenderer>()
                  ->GetMaterial()
                  ->GetMainTexture(),
              great->emoji);
}

}  // namespace
