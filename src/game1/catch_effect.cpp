#include "game1/catch_effect.h"

#include "engine/random/random.h"
#include "engine/render/particle_system.h"

void CatchEffect::PlayRandomEmoji() {
    if (!emojiList.empty() && emojiEffect) {
        auto& emoji = emojiList[engine::Random::Range(0, static_cast<int>(emojiList.size()))];
        if (auto* renderer = emojiEffect->GetComponent<engine::ParticleSystemRenderer>())
            if (engine::Material* m = renderer->GetMaterial()) m->SetMainTexture(emoji);
    }
    if (balloonEffect)
        if (auto* particles = balloonEffect->GetComponent<engine::ParticleSystem>()) {
            particles->Stop();
            particles->Play();
        }
}
