// Scene "Title".
#include "core/game_setting_asset.h"
#include "core/scene_base.h"

void BuildTitleScene(engine::Scene&) {
    engine::GameObject* controller = engine::CreateGameObject("TitleScene");
    controller->AddComponent<SceneBase>()->gameSetting = DefaultGameSettingAsset();
}
