#include "core/main_scene.h"

#include <exception>

#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

void MainScene::Start() {
    // The records open here, under the start-up picture: opening reads and
    // checks the whole file, which would otherwise stall the frame after the
    // player's first START.
    try {
        engine::SaveStore::Default().Open();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    if (int gameType = AppManager::GameTypeOfScene(nextSceneName))
        if (AppManager* app = AppManager::Instance()) app->RecordDirectVisit(gameType);
    engine::LoadScene(nextSceneName);
}
