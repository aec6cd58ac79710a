#pragma once
// The celebration on a mini-game's result screen: confetti and a burst of the
// grade's emoji. The catch game, the ironing game and the stain game all play
// it; each game keeps its own name for it.
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class Texture;
}

class ResultEffect : public engine::Component {
  public:
    enum class GameEvaluation { Fail = 0, Good = 1, Great = 2 };
    struct EmojiData {
        GameEvaluation evaluation = GameEvaluation::Fail;
        std::shared_ptr<engine::Texture> emoji;
    };

    std::vector<EmojiData> emojiList;
    engine::GameObject* confettiEffect = nullptr;
    engine::GameObject* emojiEffect = nullptr;

    // Shows the grade's emoji and starts the confetti and the emoji burst over,
    // whether or not the scene hangs the burst under the confetti.
    void PlayEffect(GameEvaluation evaluation);
    // The first entry of `emojiList` for the grade goes on the emoji burst.
    void SetRandomEmoji(GameEvaluation evaluation);
};

using Game1ResultEffect = ResultEffect;
using Game3ResultEffect = ResultEffect;
