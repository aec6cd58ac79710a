#include "game2/game2_views.h"

#include "engine/assets/string_table.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game2/detergent_mix_bar.h"
#include "game2/game2_data_manager.h"
#include "minigame/view_builder.h"
#include "sound/sound_manager.h"

namespace {
constexpr const char* POUR_SOUND = "02_pour";
}

void Game2GameView::Init(std::function<void(int)> down, std::function<void(int)> up,
                         std::function<void()> startWash) {
    Hide();
    callbackDownDetergent = std::move(down);
    callbackUpDetergent = std::move(up);
    callbackStartWash = std::move(startWash);
}

void Game2GameView::Setup() {
    Game2DataManager* data = Game2DataManager::Instance();
    const int n = data ? data->UseDetergentNum() : 0;
    if (progressBar) {
        progressBar->Setup(n, data ? data->TypeOf(0) : 0, data ? data->TypeOf(1) : 0,
                           data ? data->TypeOf(2) : 0);
        progressBar->SetTargetRate(data ? data->RateOf(0) : 0, data ? data->RateOf(1) : 0,
                                   data ? data->RateOf(2) : 0);
    }
    SetRate(0, 0, 0);
    for (int i = 0; i < static_cast<int>(detergentButtonList.size()); ++i)
        if (engine::Button* b = detergentButtonList[i]) b->gameObject().SetActive(i < n);
    SetEnableWashButton(false);
}

void Game2GameView::SetRate(float detergent1, float detergent2, float detergent3) {
    if (progressBar) progressBar->SetRate(detergent1, detergent2, detergent3);
}

void Game2GameView::SetEnableWashButton(bool enable) {
    if (!washButton) return;
    washButton->SetEnabled(enable);
    if (washButtonImageList.size() >= 2)
        if (auto* image = washButton->gameObject().GetComponent<engine::UIImage>())
            image->SetTexture(washButtonImageList[enable ? 1 : 0]);
}

void Game2GameView::SetEnableDetergentButtons(bool enable) {
    for (int i = 0; i < static_cast<int>(detergentButtonList.size()); ++i)
        SetEnableDetergentButton(i, enable);
}

void Game2GameView::SetEnableDetergentButton(int index, bool enable) {
    if (index < 0 || index >= static_cast<int>(detergentButtonList.size())) return;
    if (engine::Button* b = detergentButtonList[index]) b->SetEnabled(enable);
    if (index < static_cast<int>(detergentButtonCoverList.size()))
        if (engine::GameObject* cover = detergentButtonCoverList[index]) cover->SetActive(!enable);
}

void Game2GameView::SetFillWarning(int made, int cap) {
    if (!fullWarning) return;
    const bool full = made >= cap;
    const bool near = static_cast<float>(made) >= FULL_WARNING_SHARE * static_cast<float>(cap);
    if (fullWarning->ActiveSelf() != near) fullWarning->SetActive(near);
    const std::string text = engine::Tr(full ? FULL_TEXT : ALMOST_FULL_TEXT);
    if (fullWarningText && fullWarningText->GetText() != text)
        view_builder::SetCaptionText(fullWarningText, text);
}

void Game2GameView::StartWash() {
    if (fullWarning) fullWarning->SetActive(false);
    for (engine::Button* b : detergentButtonList)
        if (b) b->gameObject().SetActive(false);
    if (washButton) washButton->gameObject().SetActive(false);
}

void Game2GameView::OnDownDetergentButton(int index) {
    if (callbackDownDetergent) callbackDownDetergent(index);
    // One shared pour sound for every held button.
    if (SoundManager* sound = SoundManager::Instance())
        if (!sound->IsPlaying<template_::SEContainer>(POUR_SOUND))
            sound->Play<template_::SEContainer>(POUR_SOUND);
}

void Game2GameView::OnUpDetergentButton(int index) {
    if (callbackUpDetergent) callbackUpDetergent(index);
    if (SoundManager* sound = SoundManager::Instance())
        if (sound->IsPlaying<template_::SEContainer>(POUR_SOUND))
            sound->Stop<template_::SEContainer>(POUR_SOUND);
}

void Game2GameView::OnClickStartWashButton() {
    if (callbackStartWash) callbackStartWash();
}
