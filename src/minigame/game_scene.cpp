#include "minigame/game_scene.h"

#include "minigame/view_base.h"
#include "sound/sound_manager.h"

void GameScene::Start() {
    LoadOptions();
    startView->Init([this] { OnClickStartScreen(); });
    gameView->Init();
    gameView->SetLevel(15);
    resultView->Init([this] { OnClickResultScreen(); });
}

void GameScene::LoadOptions() {
    optionData.Load();
    if (!optionData.IsExist()) {
        optionData.isMuteBgm = false;
        optionData.isMuteSe = false;
        optionData.Save();
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetMute<template_::BGMContainer>(optionData.isMuteBgm, true);
        sound->SetMute<template_::SEContainer>(optionData.isMuteSe, true);
    }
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
