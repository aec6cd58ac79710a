/*
 * Hands the ironing game's views, iron and measured percentage to the shared coverage flow, and
 * ends play by stopping iron and painter before the clear flash.
 */
#include "game3/game3_scene.h"

#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"

HintStartView* Game3Scene::StartView() const {
    return startView;
}
PraiseGameView* Game3Scene::GameView() const {
    return gameView;
}
CaptionResultView* Game3Scene::ResultView() const {
    return resultView;
}
engine::GameObject* Game3Scene::Tool() const {
    // Needs ironObject to be set, as the scene builder does.
    return &ironObject->gameObject();
}
float Game3Scene::MeasuredPercent() const {
    return paintController->PaintPercent;
}

engine::Sequence Game3Scene::FinishPlay(engine::Sequence result) {
    ironObject->StopAnimation();
    ironObject->SetEnabled(false);
    // The flash still runs after this: it advances by awaiting frames, not through the painter's
    // Update.
    paintController->SetEnabled(false);
    // The garment flashes, then the result.
    return paintController->PlayClearEffect(std::move(result));
}
