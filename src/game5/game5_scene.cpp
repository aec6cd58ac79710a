#include "game5/game5_scene.h"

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
