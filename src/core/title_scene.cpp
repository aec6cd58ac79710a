#include "core/title_scene.h"

#include "core/routing/app_manager.h"
#include "sound/sound_manager.h"

void RestartTitleMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    auto playing = sound->GetPlaying<template_::BGMContainer>();
    if (!playing.empty())
        sound->Stop<template_::BGMContainer>(playing.front());
    else
        sound->Stop<template_::BGMContainer>();
    sound->Play<template_::BGMContainer>("BGM_001");
}

void TitleScene::Start() {
    RestartTitleMusic();
}

void StartScene::Start() {
    AppManager* app = AppManager::Instance();
    app->LoadSaveData();
    app->LoadOptionData();
    // Opening the records (the first time) and building a mini-game are both
    // long on a slow device: the game's scene loads in the next frame.
    StartSequence(GoToTheGameNextFrame());
}

engine::Sequence StartScene::GoToTheGameNextFrame() {
    co_await engine::NextFrame();
    AppManager::Instance()->GoToNextGameScene();
}
