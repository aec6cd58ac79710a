#include "core/main_scene.h"

void MainScene::Start() {
    engine::LoadScene(nextSceneName);
}
