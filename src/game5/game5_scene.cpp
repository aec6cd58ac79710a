#include "game5/game5_scene.h"

#include "core/app_manager.h"
#include "engine/time/time.h"
#include "game5/game5_views.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"
#include "minigame/coverage_progress.h"

namespace {
// 0.99 / 1.041 of the judged texels cleaned (about 95.10 %) counts as done.
constexpr float PROGRESS_GAIN = 1.041f;
}  // namespace

void Game5Scene::Start() {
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

void Game5Scene::Update() {
    if (currentStatus == GameStatus::Main) {
        // The soap cleans from the first frame; the share only shows from here on.
        const float progress =
            coverage_progress::FromPercent(removeStains->PaintPercent, PROGRESS_GAIN);
        gameView->SetProgress(progress);
        if (coverage_progress::PraiseDue(progress, praiseTextCount)) {
            // At most one praise a frame.
            gameView->DisplayPraiseText(&soapObject->gameObject(), praiseTextCount);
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

void Game5Scene::OnClickStartScreen() {
    StartGame();
}

void Game5Scene::OnClickResultScreen() {
    AppManager::Instance()->GoToNextGameScene();
}

void Game5Scene::StartGame() {
    if (currentStatus != GameStatus::Start) return;
    startView->Hide();
    gameView->Show();
    currentStatus = GameStatus::Main;
}

void Game5Scene::StartResult() {
    if (currentStatus != GameStatus::Main) return;
    soapObject->StopAnimation();
    soapObject->SetEnabled(false);
    removeStains->SetEnabled(false);
    gameView->Hide();
    StartSequence(removeStains->PlayClearEffect(
        resultView->StartResultEffect(Game3ResultEffect::GameEvaluation::Great)));
    AppManager::Instance()->GameClear();
    currentStatus = GameStatus::Clear;
}
