#pragma once
// The grade's celebration (or disappointment): an emoji particle burst, the
// cheer for good grades, and a callback after a fixed time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "minigame/evaluation_type.h"

namespace engine {
class Texture;
class ParticleSystemRenderer;
}  // namespace engine

class EvaluationEffectController : public engine::Component {
  public:
    struct EmojiData {
        EvaluationType type = EvaluationType::RankB;
        std::shared_ptr<engine::Texture> emoji;
    };
    static constexpr float EFFECT_TIME = 2.35f;

    std::vector<EmojiData> emojiList;
    engine::GameObject* successParticle = nullptr;
    engine::GameObject* failureParticle = nullptr;
    engine::ParticleSystemRenderer* successEmojiRenderer = nullptr;
    engine::ParticleSystemRenderer* failureEmojiRenderer = nullptr;

    void PlayEffect(EvaluationType type, std::function<void()> callback);
    engine::Sequence PlayEffectSequence(EvaluationType type, std::function<void()> callback);
};
