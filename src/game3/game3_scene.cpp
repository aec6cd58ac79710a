#include "game3/game3_scene.h"

#include "core/app_manager.h"
#include "engine/time/time.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "minigame/coverage_progress.h"

namespace {
constexpr float PROGRESS_GAIN = 1.02f;
}

void Game3Scene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init();
    gameView->SetLevel(app->CurrentLevel());
    gameView->SetProgress(0.0f);
    resultView->Init([this] { OnClickResultScreen(); });
    currentStatus = GameStatus::None;
    praiseTextCount = 0;
}

void Game3Scene::Update() {
    if (currentStatus == GameStatus::Main) {
        // 0.99 / 1.02 of the judged pixels (about 97.06 %) counts as done.
        const float progress =
            coverage_progress::FromPercent(paintController->PaintPercent, PROGRESS_GAIN);
        gameView->SetProgress(progress);
        if (coverage_progress::PraiseDue(progress, praiseTextCount)) {
            // At most one praise a frame; a jump over several lines catches up frame by frame.
            gameView->DisplayPraiseText(&ironObject->gameObject(), praiseTextCount);
            ++praiseTextCount;
        }
        if (progress >= 1.0f) StartResult();
    }
    if (currentStatus == GameStatus::None) {
        // A short settling time, so a tap left over from the last screen doesn't start play.
        startWaitTime += engine::Time::DeltaTime();
        if (startWaitTime >= 0.5f) currentStatus = GameStatus::Start;
    }
}

void Game3Scene::OnClickStartScreen() {
    StartGame();
}

void Game3Scene::OnClickResultScreen() {
    AppManager::Instance()->GoToNextGameScene();
}

void Game3Scene::StartGame() {
    if (currentStatus != GameStatus::Start) return;
    startView->Hide();
    gameView->Show();
    currentStatus = GameStatus::Main;
}

void Game3Scene::StartResult() {
    if (currentStatus != GameStatus::Main) return;
    ironObject->StopAnimation();
    ironObject->SetEnabled(false);
    paintController->SetEnabled(false);
    gameView->Hide();
    StartSequence(paintController->PlayClearEffect(
        resultView->StartResultEffect(Game3ResultEffect::GameEvaluation::Great)));
    AppManager::Instance()->GameClear();
    currentStatus = GameStatus::Clear;
}
