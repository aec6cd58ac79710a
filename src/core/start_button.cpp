#include "core/start_button.h"

#include "sound/sound_manager.h"

void StartButton::OnStartButtonClicked() {
    engine::LoadScene("Game");
    // The sound service is resident, so the click plays on across the load.
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("SE_001");
}

void GameButton::OnClearButtonClicked() {
    engine::LoadScene("Title");
}

void ReturnSelectGameButton::OnClickButton() {
    engine::LoadScene("SelectGame");
}
