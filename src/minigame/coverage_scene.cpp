#include "minigame/coverage_scene.h"

#include "core/routing/app_manager.h"
#include "engine/time/time.h"
#include "minigame/coverage_progress.h"
#include "minigame/coverage_views.h"

void CoverageScene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    StartView()->Init([this] { OnClickStartScreen(); });
    GameView()->Init();
    GameView()->SetLevel(app->CurrentLevel());
    GameView()->SetProgress(0.0f);
    ResultView()->Init([this] { OnClickResultScreen(); });
    currentStatus = GameStatus::None;
    praiseTextCount = 0;
}

void CoverageScene::Update() {
    if (currentStatus == GameStatus::Main) {
        const float progress = coverage_progress::FromPercent(MeasuredPercent(), ProgressGain());
        GameView()->SetProgress(progress);
        if (coverage_progress::PraiseDue(progress, praiseTextCount)) {
            // At most one praise a frame; a jump over several lines catches up frame by frame.
            GameView()->DisplayPraiseText(Tool(), praiseTextCount);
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

void CoverageScene::OnClickStartScreen() {
    StartGame();
}

void CoverageScene::OnClickResultScreen() {
    AppManager::Instance()->GoToNextGameScene();
}

void CoverageScene::StartGame() {
    if (currentStatus != GameStatus::Start) return;
    StartView()->Hide();
    GameView()->Show();
    currentStatus = GameStatus::Main;
}

void CoverageScene::StartResult() {
    if (currentStatus != GameStatus::Main) return;
    engine::Sequence result =
        ResultView()->StartResultEffect(Game3ResultEffect::GameEvaluation::Great);
    engine::Sequence clear = FinishPlay(std::move(result));
    GameView()->Hide();
    StartSequence(std::move(clear));
    AppManager::Instance()->GameClear();
    currentStatus = GameStatus::Clear;
}
