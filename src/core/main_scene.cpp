#include "core/main_scene.h"

#include "core/routing/app_manager.h"

void MainScene::Start() {
    if (int gameType = AppManager::GameTypeOfScene(nextSceneName))
        if (AppManager* app = AppManager::Instance()) app->RecordDirectVisit(gameType);
    engine::LoadScene(nextSceneName);
}
