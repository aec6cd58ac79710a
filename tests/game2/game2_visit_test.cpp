#include <gtest/gtest.h>

#include <cmath>

#include "core/routing/app_manager.h"
#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game2_fixture.h"
#include "sound/sound_manager.h"

namespace {

class Game2VisitTest : public Game2Fixture {};

TEST_F(Game2VisitTest, OpensOnTheStartViewWithTheStoredStage) {
    Enter(4);  // herbal 0.4, ocean 0.6
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(scene->resultView->root->ActiveSelf());
    EXPECT_EQ(scene->gameView->levelText->GetText(), "LEVEL 5");
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    ASSERT_TRUE(data->StageData());
    EXPECT_EQ(data->StageData()->id, 4);

    Game2GameView& view = *scene->gameView;
    EXPECT_TRUE(view.detergentButtonList[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(view.detergentButtonList[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(view.detergentButtonList[2]->gameObject().ActiveSelf());
    EXPECT_FALSE(view.washButton->IsEnabled());
    const auto& items = view.progressBar->detergentItemList;
    EXPECT_EQ(items[0].Root->sizeDelta.x, 538.0f);
    EXPECT_EQ(items[1].Root->sizeDelta.x, 809.0f);
    EXPECT_FALSE(items[2].Root->gameObject().ActiveSelf());

    // Slot liquids take their kinds' colours at alpha 0.7; the two bottles wear their kinds.
    engine::Color herbal = data->GetLiquidColor(3);
    EXPECT_FLOAT_EQ(pour->detergentMat[0]->GetMainColor().g, herbal.g);
    EXPECT_FLOAT_EQ(pour->detergentMat[0]->GetMainColor().a, 0.7f);
    EXPECT_EQ(pour->currentBottleModelList[0]->sharedMaterials,
              data->GetDetergentInfo(3).BottleMaterialList);
    EXPECT_EQ(pour->currentBottleModelList[1]->sharedMaterials,
              data->GetDetergentInfo(2).BottleMaterialList);
    for (auto* bottle : pour->bottleList) EXPECT_FALSE(bottle->ActiveSelf());
}

TEST_F(Game2VisitTest, AnUnknownStageIdPlaysStageZero) {
    Enter(77);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Not Found Stage Id:77"));
    ASSERT_TRUE(data->StageData());
    EXPECT_EQ(data->StageData()->id, 0);
    EXPECT_EQ(data->UseDetergentNum(), 2);
}

TEST_F(Game2VisitTest, WholeVisitFromPouringToResult) {
    Enter(3);  // floral and ocean, half each
    StartMixing();
    SoundManager* sound = SoundManager::Instance();

    // Holding a button shows its bottle, pours and plays the pour sound.
    engine::ScriptedPointer::Press(ButtonAt(0));
    StepSeconds(0.5f);
    EXPECT_TRUE(pour->currentBottleList[0]->ActiveSelf());
    EXPECT_GT(Made(0), 0);
    EXPECT_EQ(Made(1), 0);
    EXPECT_TRUE(sound->IsPlaying<template_::SEContainer>("02_pour"));
    engine::ScriptedPointer::Release(ButtonAt(0));
    Step(2);
    EXPECT_FALSE(pour->currentBottleList[0]->ActiveSelf());
    EXPECT_FALSE(sound->IsPlaying<template_::SEContainer>("02_pour"));

    // Pour both in turn until the fill line lights the wash button.
    // (The level may sink back under a probe as the liquid settles: pour on then.)
    for (int round = 0; round < 40; ++round) {
        Pour(round % 2, 0.5f);
        if (!pour->IsClearWaterLevel()) continue;
        StepSeconds(1.5f);
        if (pour->IsClearWaterLevel()) break;
    }
    ASSERT_TRUE(pour->IsClearWaterLevel());
    EXPECT_TRUE(scene->gameView->washButton->IsEnabled());
    const int counted1 = scene->injectionDetergentNums[0],
              counted2 = scene->injectionDetergentNums[1];
    ASSERT_GT(counted1, 0);
    ASSERT_GT(counted2, 0);
    // The bar shows the counted shares and the mixed liquid their colour.
    const auto& items = scene->gameView->progressBar->detergentItemList;
    const float share1 = static_cast<float>(counted1) / static_cast<float>(counted1 + counted2);
    EXPECT_FLOAT_EQ(items[0].Value, share1);
    EXPECT_FLOAT_EQ(items[0].Value + items[1].Value, 1.0f);
    engine::Color mixed = data->GetMixedLiquidColor(share1, 1.0f - share1, 0);
    EXPECT_NEAR(pour->mixedDetergentMat->GetMainColor().r, mixed.r, 1e-5f);
    EXPECT_NEAR(pour->mixedDetergentMat->GetMainColor().b, mixed.b, 1e-5f);

    Tap(CentreOf(scene->gameView->washButton));
    ASSERT_EQ(scene->currentStatus, Game2Scene::GameStatus::Wash);
    EXPECT_EQ(scene->evaluation, scene->CheckScore());
    EXPECT_FALSE(scene->gameView->washButton->gameObject().ActiveSelf());
    // From here the counts are frozen, whatever still falls.
    const auto frozen = scene->injectionDetergentNums;
    StepSeconds(1.0f);
    EXPECT_EQ(scene->injectionDetergentNums, frozen);

    for (int i = 0; i < 60 * 15 && scene->currentStatus != Game2Scene::GameStatus::Clear; ++i)
        Step();
    ASSERT_EQ(scene->currentStatus, Game2Scene::GameStatus::Clear);
    template_::SaveData record;
    record.Load();
    EXPECT_TRUE(record.isCleared);
    EXPECT_TRUE(scene->resultView->root->ActiveSelf());
    EXPECT_TRUE(scene->resultView->nextGameButton->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());

    Tap(center);
    EXPECT_NE(loadedScenes.back(), "Game2_MixDetergent") << "a clear moves on to another game";
    record.Load();
    EXPECT_EQ(record.level, 6);
}

// The player is told before the buttons lock at the drop cap, and when they have.
TEST_F(Game2VisitTest, WarnsAsTheTubNearsItsDropCap) {
    Enter(3);
    pour->maxLiquidNum = 40;
    StartMixing();
    Game2GameView& view = *scene->gameView;
    ASSERT_NE(view.fullWarning, nullptr);
    EXPECT_FALSE(view.fullWarning->ActiveInHierarchy());
    engine::ScriptedPointer::Press(ButtonAt(0));
    while (pour->liquidNum < 30) {
        EXPECT_FALSE(view.fullWarning->ActiveInHierarchy()) << pour->liquidNum << " drops";
        Step();
    }
    Step(6);  // 32 and more of 40: the warning shows while the buttons still pour
    ASSERT_LT(pour->liquidNum, 40);
    EXPECT_TRUE(view.fullWarning->ActiveInHierarchy());
    EXPECT_EQ(view.fullWarningText->GetText(), "Almost full: pour with care!");
    EXPECT_TRUE(view.detergentButtonList[0]->IsEnabled());
    StepSeconds(1.0f);
    engine::ScriptedPointer::Release(ButtonAt(0));
    Step();
    ASSERT_TRUE(pour->IsInjectionMax());
    EXPECT_FALSE(view.detergentButtonList[0]->IsEnabled());
    EXPECT_TRUE(view.fullWarning->ActiveInHierarchy());
    EXPECT_EQ(view.fullWarningText->GetText(), "The tub is full: time to wash!");
    // The pill still holds the longer line.
    const engine::Rect text = view.fullWarningText->rectTransform()->GetScreenRect();
    const engine::Rect pill = view.fullWarning->transform.GetChild(0)
                                  ->gameObject()
                                  .GetComponent<engine::RectTransform>()
                                  ->GetScreenRect();
    EXPECT_GE(text.x, pill.x);
    EXPECT_LE(text.XMax(), pill.XMax());
}

TEST_F(Game2VisitTest, ReleasingOneButtonStopsTheSharedPourSound) {
    Enter(3);
    StartMixing();
    SoundManager* sound = SoundManager::Instance();
    sound->ClearPlayHistory();
    engine::ScriptedPointer::Press(ButtonAt(0));
    Step();
    scene->gameView->OnDownDetergentButton(1);  // a second finger on the other button
    int plays = 0;
    for (const auto& r : sound->PlayHistory()) plays += r.name == "02_pour";
    EXPECT_EQ(plays, 1);
    scene->gameView->OnUpDetergentButton(1);
    EXPECT_FALSE(sound->IsPlaying<template_::SEContainer>("02_pour"));
    EXPECT_TRUE(pour->isInjectionDetergents[0]) << "the other slot keeps pouring";
}

TEST_F(Game2VisitTest, NothingCountedMeansNoShares) {
    Enter(3);
    StartMixing();
    scene->OnMixDetergent(0, +1);
    EXPECT_FLOAT_EQ(scene->gameView->progressBar->detergentItemList[0].Value, 1.0f);
    scene->OnMixDetergent(0, -1);
    const auto& items = scene->gameView->progressBar->detergentItemList;
    EXPECT_EQ(items[0].Value, 0.0f);
    EXPECT_EQ(items[1].Value, 0.0f);
    engine::Color c = pour->mixedDetergentMat->GetMainColor();
    EXPECT_FALSE(std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b));
}

TEST_F(Game2VisitTest, MixReportsOutsideTheMixingPhaseAreIgnored) {
    Enter(3);
    scene->OnMixDetergent(0, +1);  // still on the start view
    EXPECT_EQ(scene->injectionDetergentNums[0], 0);
    scene->OnDownDetergentButton(0);
    EXPECT_FALSE(pour->isInjectionDetergents[0]);
}

TEST_F(Game2VisitTest, GradeCountsSlotsMoreThanTenPointsOff) {
    Enter(3);
    struct Case {
        const char* name;
        int t1, t2, t3;
        float r1, r2, r3;
        int c1, c2, c3;
        EvaluationType expected;
    } cases[] = {
        {"both 5 points off", 1, 2, 0, 0.6f, 0.4f, 0, 130, 70, 0, EvaluationType::RankA},
        {"both 15 points off: two off is the lowest", 1, 2, 0, 0.6f, 0.4f, 0, 150, 50, 0,
         EvaluationType::RankC},
        {"one of three 12 points off", 1, 2, 3, 0.3f, 0.3f, 0.4f, 42, 25, 33,
         EvaluationType::RankB},
        {"9.999999 is on target, 10.000002 is off", 1, 2, 0, 0.4f, 0.6f, 0, 50, 50, 0,
         EvaluationType::RankB},
        {"10.000002 off, 9.999999 on, the other way round", 1, 2, 0, 0.5f, 0.5f, 0, 60, 40, 0,
         EvaluationType::RankB},
        {"exactly 10 points is not off", 1, 2, 3, 0.1f, 0.45f, 0.45f, 0, 50, 50,
         EvaluationType::RankA},
        {"one detergent is always all of the mix", 4, 0, 0, 1.0f, 0, 0, 7, 0, 0,
         EvaluationType::RankA},
        {"no detergent at all", 0, 0, 0, 0, 0, 0, 0, 0, 0, EvaluationType::RankA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterGame2StageData stage;
        stage.type1 = c.t1;
        stage.type2 = c.t2;
        stage.type3 = c.t3;
        stage.rate1 = c.r1;
        stage.rate2 = c.r2;
        stage.rate3 = c.r3;
        data->SetStageData(stage);
        scene->injectionDetergentNums = {c.c1, c.c2, c.c3};
        EXPECT_EQ(scene->CheckScore(), c.expected);
    }
}

TEST_F(Game2VisitTest, WashShowsTheGradeOnTheLaundry) {
    Enter(3);
    Game2WashController* wash = scene->washController;
    struct Case {
        EvaluationType grade;
        bool bubbles;
        const char* state;  // laundry animation, or null
    } cases[] = {{EvaluationType::RankA, false, "RankA"},
                 {EvaluationType::RankB, false, "RankB"},
                 {EvaluationType::RankC, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.grade));
        wash->bubbleObject->SetActive(false);
        wash->laundryStateMachine->Play("Idle");
        bool done = false;
        wash->StartWash(c.grade, [&done] { done = true; });
        for (int i = 0; i < 60 * 12 && !done; ++i) Step();
        ASSERT_TRUE(done);
        EXPECT_EQ(wash->bubbleObject->ActiveSelf(), c.bubbles);
        auto info = wash->laundryStateMachine->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(c.state ? c.state : "Idle"));
        EXPECT_FALSE(wash->dispenser->ActiveSelf());
        EXPECT_FALSE(wash->mixedDetergent->ActiveSelf());
    }
    EXPECT_FALSE(wash->cameraPositionList[0]->ActiveSelf());
    EXPECT_FALSE(wash->cameraPositionList[1]->ActiveSelf());
}

}  // namespace
