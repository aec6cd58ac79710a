#include "game1/game1_views.h"

#include "engine/random/random.h"
#include "engine/ui/ui_image.h"
#include "sound/sound_manager.h"

engine::Sequence Game1ResultView::StartResultEffect(Game1ResultEffect::GameEvaluation evaluation) {
    if (resultEffect) resultEffect->PlayEffect(evaluation);
    // The effect plays on an empty result screen first.
    if (root) root->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("04_cheer");
    co_await engine::WaitSeconds(2.0f);
    if (resultTextImage && !resultTextImageList.empty())
        resultTextImage->SetTexture(resultTextImageList[engine::Random::Range(
            0, static_cast<int>(resultTextImageList.size()))]);
    if (root) root->SetActive(true);
    co_await engine::NextFrame();
}
