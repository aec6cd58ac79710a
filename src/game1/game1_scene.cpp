#include "game1/game1_scene.h"

#include "core/routing/app_manager.h"
#include "engine/time/time.h"
#include "game1/basket_controller.h"
#include "game1/game1_views.h"
#include "game1/spawn_manager.h"

void Game1Scene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init();
    gameView->SetLevel(app->CurrentLevel());
    gameView->SetProgress(0.0f);
    resultView->Init([this] { OnClickResultScreen(); });
    spawnManager->gameObject().SetActive(false);
    currentStatus = GameStatus::None;
}

void Game1Scene::Update() {
    if (currentStatus == GameStatus::Main) {
        gameView->SetProgress(static_cast<float>(basketController->GetClothNum()) /
                              static_cast<float>(clearNum));
        if (basketController->GetClothNum() >= clearNum) StartResult();
    }
    if (currentStatus == GameStatus::None) {
        // A short settling time, so a tap left over from the last screen doesn't start play.
        startWaitTime += engine::Time::DeltaTime();
        if (startWaitTime >= 0.5f) currentStatus = GameStatus::Start;
    }
}

void Game1Scene::OnClickStartScreen() {
    StartGame();
}

void Game1Scene::OnClickResultScreen() {
    AppManager::Instance()->GoToNextGameScene();
}

void Game1Scene::StartGame() {
    if (currentStatus != GameStatus::Start) return;
    startView->Hide();
    gameView->Show();
    spawnManager->gameObject().SetActive(true);
    basketController->clearClothNum = clearNum;
    currentStatus = GameStatus::Main;
}

void Game1Scene::StartResult() {
    if (currentStatus != GameStatus::Main) return;
    gameView->Hide();
    resultView->Show();
    spawnManager->gameObject().SetActive(false);
    StartSequence(resultView->StartResultEffect(Game1ResultEffect::GameEvaluation::Great));
    AppManager::Instance()->GameClear();
    currentStatus = GameStatus::Clear;
}
