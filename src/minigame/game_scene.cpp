#include "minigame/game_scene.h"

#include "minigame/view_base.h"
#include "sound/sound_options.h"

void GameScene::Start() {
    LoadOptions();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init();
    gameView->SetLevel(15);
    resultView->Init([this] { OnClickResultScreen(); });
}

void GameScene::LoadOptions() {
    LoadAndApplySoundOptions(optionData);
}

void GameScene::OnClickStartScreen() {
    startView->Hide();
    gameView->Show();
}

void GameScene::OnClickClearButton() {
    gameView->Hide();
    resultView->Show();
}

void GameScene::OnClickResultScreen() {
    engine::LoadScene("Game");
}
