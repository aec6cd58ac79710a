#include "minigame/evaluation_effect_controller.h"

#include "engine/random/random.h"
#include "engine/render/particle_system.h"
#include "sound/sound_manager.h"

void EvaluationEffectController::PlayEffect(EvaluationType type, std::function<void()> callback) {
    StartSequence(PlayEffectSequence(type, std::move(callback)));
}

engine::Sequence EvaluationEffectController::PlayEffectSequence(EvaluationType type,
                                                                std::function<void()> callback) {
    std::vector<const EmojiData*> candidates;
    for (const EmojiData& e : emojiList)
        if (e.type == type) candidates.push_back(&e);
    bool good = IsGoodGrade(type);
    engine::ParticleSystemRenderer* renderer = good ? successEmojiRenderer : failureEmojiRenderer;
    engine::GameObject* particle = good ? successParticle : failureParticle;
    // Every grade played has a picture in the scene; without one the burst keeps its last picture.
    if (!candidates.empty() && renderer) {
        const EmojiData* pick =
            candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
        if (engine::Material* m = renderer->GetMaterial()) m->SetMainTexture(pick->emoji);
    }
    if (particle) {
        particle->SetActive(false);
        particle->SetActive(true);
    }
    if (good)
        if (SoundManager* sound = SoundManager::Instance())
            sound->Play<template_::SEContainer>("04_cheer");
    co_await engine::WaitSeconds(EFFECT_TIME);
    if (callback) callback();
}
