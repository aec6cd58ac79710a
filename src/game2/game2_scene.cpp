#include "game2/game2_scene.h"

#include <cmath>
#include <string>

#include "core/base/game_registry.h"
#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game2/game2_views.h"
#include "game2/game2_wash_controller.h"
#include "game2/injection_detergent_object.h"

namespace {

std::optional<MasterGame2StageData> FindStage(const std::vector<MasterGame2StageData>* rows,
                                              int id) {
    if (!rows) return std::nullopt;
    for (const MasterGame2StageData& r : *rows)
        if (r.id == id) return r;
    engine::Log::Error("Not Found Stage Id:" + std::to_string(id));
    for (const MasterGame2StageData& r : *rows)
        if (r.id == 0) return r;
    return std::nullopt;
}

}  // namespace

void Game2Scene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init([this](int i) { OnDownDetergentButton(i); },
                   [this](int i) { OnUpDetergentButton(i); }, [this] { OnClickStartWashButton(); });
    gameView->SetLevel(app->CurrentLevel());
    resultView->Init([this] { OnClickResultScreen(); });
    if (Game2DataManager* data = Game2DataManager::Instance())
        data->SetStageData(FindStage(app->GetMasterGame2StageDataList(), app->CurrentStageId()));
    gameView->Setup();
    injectionDetergent->Setup([this](int index, int value) { OnMixDetergent(index, value); });
    GameRegistry::SetFrameRate(FRAME_RATE);
    currentStatus = GameStatus::None;
}

void Game2Scene::Update() {
    if (currentStatus == GameStatus::MixDetergent) {
        injectionDetergent->ProcUpdate(engine::Time::DeltaTime());
        gameView->SetEnableWashButton(injectionDetergent->IsClearWaterLevel());
        gameView->SetEnableDetergentButtons(!injectionDetergent->IsInjectionMax());
        gameView->SetFillWarning(injectionDetergent->liquidNum, injectionDetergent->maxLiquidNum);
    }
    // A tap in the very first frame is not taken.
    if (currentStatus == GameStatus::None) currentStatus = GameStatus::Start;
}

void Game2Scene::OnClickStartScreen() {
    StartGame();
}

void Game2Scene::OnClickResultScreen() {
    AppManager::Instance()->GoToNextGameScene();
}

void Game2Scene::StartGame() {
    if (currentStatus != GameStatus::Start) return;
    startView->Hide();
    gameView->Show();
    currentStatus = GameStatus::MixDetergent;
}

void Game2Scene::OnDownDetergentButton(int index) {
    if (currentStatus != GameStatus::MixDetergent) return;
    injectionDetergent->SetInjection(index, true);
}

void Game2Scene::OnUpDetergentButton(int index) {
    if (currentStatus != GameStatus::MixDetergent) return;
    injectionDetergent->SetInjection(index, false);
}

std::array<float, Game2DataManager::MAX_DETERGENT_NUM> Game2Scene::CurrentShares() const {
    std::array<float, Game2DataManager::MAX_DETERGENT_NUM> shares{};
    Game2DataManager* data = Game2DataManager::Instance();
    const int n = data ? data->UseDetergentNum() : 0;
    int total = 0;
    for (int i = 0; i < n; ++i) total += injectionDetergentNums[i];
    // Nothing counted yet: every share is 0 (not a division by zero).
    if (total == 0) return shares;
    for (int i = 0; i < n; ++i)
        shares[i] = static_cast<float>(injectionDetergentNums[i]) / static_cast<float>(total);
    return shares;
}

void Game2Scene::OnMixDetergent(int index, int value) {
    if (currentStatus != GameStatus::MixDetergent) return;
    if (index < 0 || index >= Game2DataManager::MAX_DETERGENT_NUM) return;
    injectionDetergentNums[index] += value;
    const auto shares = CurrentShares();
    gameView->SetRate(shares[0], shares[1], shares[2]);
    if (Game2DataManager* data = Game2DataManager::Instance())
        injectionDetergent->SetMixedColor(
            data->GetMixedLiquidColor(shares[0], shares[1], shares[2]));
}

void Game2Scene::OnClickStartWashButton() {
    StartWash();
}

void Game2Scene::StartWash() {
    if (currentStatus != GameStatus::MixDetergent) return;
    currentStatus = GameStatus::Wash;  // the counts are frozen from here
    evaluation = CheckScore();
    washController->StartWash(evaluation, [this] { StartResult(); });
}

EvaluationType Game2Scene::CheckScore() const {
    Game2DataManager* data = Game2DataManager::Instance();
    const int n = data ? data->UseDetergentNum() : 0;
    int score = 3;
    if (n > 0) {
        const auto shares = CurrentShares();
        int off = 0;
        for (int i = 0; i < n; ++i) {
            // In 32-bit floats: a computed 10.0 is on target, anything above is off.
            const float d = std::fabs(shares[i] - data->RateOf(i)) * 100.0f;
            if (d > 10.0f) ++off;
        }
        score = std::max(3 - off, 1);
    }
    if (score == 3) return EvaluationType::RankA;
    if (score == 2) return EvaluationType::RankB;
    return EvaluationType::RankC;
}

void Game2Scene::StartResult() {
    if (currentStatus != GameStatus::Wash) return;
    AppManager::Instance()->GameClear();
    gameView->Hide();
    resultView->Show(evaluation);
    currentStatus = GameStatus::Clear;
}
