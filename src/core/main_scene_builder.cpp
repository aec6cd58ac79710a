// Scene "Main": the resident root object with its services, and the boot
// controller that moves on once they are set up.
#include "app_system/thread_manager.h"
#include "core/game_registry.h"
#include "core/game_setting_asset.h"
#include "core/game_variant.h"
#include "core/main_scene.h"

void BuildMainScene(engine::Scene&) {
    engine::GameObject* root = engine::CreateGameObject("GameRegistry");
    root->AddComponent<GameRegistry>();
    root->AddComponent<GameVariant>();
    root->AddComponent<app_system::ThreadManager>();

    engine::GameObject* controller = engine::CreateGameObject("MainScene");
    controller->AddComponent<MainScene>()->gameSetting = DefaultGameSettingAsset();
}
