#include "game5/game5_scene.h"

#include <algorithm>
#include <string>

#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "game5/create_stains.h"
#include "game5/game5_views.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"

HintStartView* Game5Scene::StartView() const {
    return startView;
}
PraiseGameView* Game5Scene::GameView() const {
    return gameView;
}
CaptionResultView* Game5Scene::ResultView() const {
    return resultView;
}
engine::GameObject* Game5Scene::Tool() const {
    return &soapObject->gameObject();
}
float Game5Scene::MeasuredPercent() const {
    return removeStains->PaintPercent;
}

engine::Sequence Game5Scene::FinishPlay(engine::Sequence result) {
    soapObject->StopAnimation();
    soapObject->SetEnabled(false);
    removeStains->SetEnabled(false);
    // Every stain goes at once, then the result.
    return removeStains->PlayClearEffect(std::move(result));
}

void Game5Scene::ApplyStage(CreateStains& stains) {
    AppManager* app = AppManager::Instance();
    if (!app) return;
    app->LoadSaveData();
    const std::vector<MasterGame5StageData>* stages = app->GetMasterGame5StageDataList();
    if (!stages) return;
    for (const MasterGame5StageData& s : *stages)
        if (s.id == app->CurrentStageId()) {
            if (s.stainsNum > 0) stains.stainsNum = s.stainsNum;
            if (s.stainsScaleMax > 0.0f) {
                stains.stainsScaleMin = s.stainsScaleMin;
                stains.stainsScaleMax = std::max(s.stainsScaleMin, s.stainsScaleMax);
            }
            return;
        }
    engine::Log::Error("Not Found Stage Id:" + std::to_string(app->CurrentStageId()));
}
