#include "game3/game3_scene.h"

#include <algorithm>
#include <cmath>

#include "core/app_manager.h"
#include "engine/time/time.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"

namespace {
constexpr float PRAISE_STEP = 0.2f;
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
        float progress = std::clamp(paintController->PaintPercent * 1.02f / 100.0f, 0.0f, 1.0f);
        if (progress >= 0.99f) progress = 1.0f;
        gameView->SetProgress(progress);
        const float line = static_cast<float>(praiseTextCount + 1) * PRAISE_STEP;
        if (progress >= line || std::abs(progress - line) <= 1e-6f * std::max(progress, line)) {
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
