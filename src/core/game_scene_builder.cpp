// Scene "Game": routing only. It shows a clean background for the one frame
// it lives, while the next mini-game is chosen.
#include "core/routing/game_setting_asset.h"
#include "core/title_scene.h"
#include "engine/render/camera.h"
#include "ui/ui_factory.h"

void BuildGameScene(engine::Scene&) {
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = ui_factory::palette::Sky;

    engine::GameObject* controller = engine::CreateGameObject("StartScene");
    controller->AddComponent<StartScene>()->gameSetting = DefaultGameSettingAsset();
}
