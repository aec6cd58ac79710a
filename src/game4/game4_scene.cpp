#include "game4/game4_scene.h"

#include <string>

#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_views.h"
#include "minigame/evaluation_effect_controller.h"

const MasterGame4StageData* Game4Scene::FindStage(const std::vector<MasterGame4StageData>* stages,
                                                  int stageId) {
    if (!stages) return nullptr;
    for (const MasterGame4StageData& s : *stages)
        if (s.id == stageId) return &s;
    engine::Log::Error("Not Found Stage Id:" + std::to_string(stageId));
    for (const MasterGame4StageData& s : *stages)
        if (s.id == 0) return &s;
    return nullptr;
}

void Game4Scene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init();
    gameView->SetLevel(app->CurrentLevel());
    resultView->Init([this] { OnClickResultScreen(); });

    const MasterGame4StageData* stage =
        FindStage(app->GetMasterGame4StageDataList(), app->CurrentStageId());
    const int controllerId = stage ? stage->controllerId : 0;
    const int obstacleType = stage ? stage->obstacleType : 0;
    for (Game4GameController* course : gameControllerList)
        if (course) course->Hide();
    gameController = nullptr;
    if (controllerId >= 0 && controllerId < static_cast<int>(gameControllerList.size()))
        gameController = gameControllerList[static_cast<size_t>(controllerId)];
    if (!gameController) {
        // A table naming a course this scene lacks: play the first one rather than nothing.
        engine::Log::Error("Not Found Controller Id:" + std::to_string(controllerId));
        gameController = gameControllerList.empty() ? nullptr : gameControllerList.front();
    }
    if (gameController) {
        gameController->Show();
        gameController->Setup(obstacleType);
    }
    currentStatus = GameStatus::None;
}

void Game4Scene::Update() {
    if (currentStatus == GameStatus::None) currentStatus = GameStatus::Start;
}

void Game4Scene::OnClickStartScreen() {
    StartGame();
}

void Game4Scene::StartGame() {
    if (currentStatus != GameStatus::Start || !gameController) return;
    startView->Hide();
    gameView->Show();
    gameController->StartGame([this](bool won) { OnCourseResult(won); });
    currentStatus = GameStatus::Main;
}

void Game4Scene::OnCourseResult(bool won) {
    evaluation = won ? EvaluationType::RankA : EvaluationType::RankD;
    StartResult();
}

void Game4Scene::StartResult() {
    if (currentStatus != GameStatus::Main) return;
    if (evaluation == EvaluationType::RankA) AppManager::Instance()->GameClear();
    StartSequence(ResultSequence());
    currentStatus = GameStatus::Result;
}

engine::Sequence Game4Scene::ResultSequence() {
    co_await engine::WaitSeconds(RESULT_WAIT);
    auto shown = [this] {
        gameView->Hide();
        if (gameController) gameController->HideGuides();
        resultView->Show(evaluation);
    };
    if (evaluationEffect)
        evaluationEffect->StartSequence(evaluationEffect->PlayEffectSequence(evaluation, shown));
    else
        shown();
}

void Game4Scene::OnClickResultScreen() {
    if (evaluation == EvaluationType::RankA) {
        AppManager::Instance()->GoToNextGameScene();
        return;
    }
    // The record is untouched after a loss: the same stage again, at the same level.
    engine::World& world = engine::World::Current();
    if (engine::Scene* scene = world.GetActiveScene()) world.LoadScene(scene->GetName());
}
