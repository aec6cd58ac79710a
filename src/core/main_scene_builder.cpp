// Scene "Main": the resident root object with its services, and the boot
// controller that moves on once they are set up.
#include "app_system/thread_manager.h"
#include "core/base/game_registry.h"
#include "core/game_variant.h"
#include "core/main_scene.h"
#include "core/routing/app_manager.h"
#include "core/routing/game_setting_asset.h"
#include "core/save_recovery_notice.h"
#include "core/saving_off_notice.h"
#include "core/scene_registry.h"
#include "sound/sound_manager.h"
#include "ui/screen_templates.h"

void BuildMainScene(engine::Scene&) {
    engine::GameObject* root = engine::CreateGameObject("GameRegistry");
    root->AddComponent<GameRegistry>();
    root->AddComponent<GameVariant>();
    root->AddComponent<AppManager>();
    root->AddComponent<app_system::ThreadManager>();

    engine::GameObject* sound = engine::CreateGameObject("SoundManager", &root->transform);
    sound->AddComponent<SoundManager>();
    BuildScreenServices(&root->transform);
    root->AddComponent<SavingOffNotice>();
    root->AddComponent<SaveRecoveryNotice>();

    // What the layers above add (development builds: the frame-rate button).
    for (ResidentPart part : ResidentParts()) part(*root);

    engine::GameObject* controller = engine::CreateGameObject("MainScene");
    controller->AddComponent<MainScene>()->gameSetting = DefaultGameSettingAsset();
}
