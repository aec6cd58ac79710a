#include "minigame/result_effect.h"

#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace {
void Restart(engine::GameObject* effect) {
    if (!effect) return;
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        particles->Stop();
        particles->Play();
    }
}
}  // namespace

void ResultEffect::PlayEffect(GameEvaluation evaluation) {
    SetRandomEmoji(evaluation);
    Restart(confettiEffect);
    Restart(emojiEffect);
}

void ResultEffect::SetRandomEmoji(GameEvaluation evaluation) {
    if (!emojiEffect) return;
    auto* renderer = emojiEffect->GetComponent<engine::ParticleSystemRenderer>();
    if (!renderer) return;
    for (const EmojiData& e : emojiList) {
        if (e.evaluation != evaluation) continue;
        if (engine::Material* m = renderer->GetMaterial()) m->SetMainTexture(e.emoji);
        return;
    }
}
