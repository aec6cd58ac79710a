#pragma once
// The celebration of the coverage games (ironing, stains): confetti and a
// burst of the grade's emoji. It keeps the ironing game's name, where it was
// first made; the stain game plays it unchanged.
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class Texture;
}

class Game3ResultEffect : public engine::Component {
  public:
    enum class GameEvaluation { Fail = 0, Good = 1, Great = 2 };
    struct EmojiData {
        GameEvaluation evaluation = GameEvaluation::Fail;
        std::shared_ptr<engine::Texture> emoji;
    };

    std::vector<EmojiData> emojiList;
    engine::GameObject* confettiEffect = nullptr;
    engine::GameObject* emojiEffect = nullptr;

    void PlayEffect(GameEvaluation evaluation);
    // The first entry of `emojiList` for the grade goes on the emoji burst.
    void SetRandomEmoji(GameEvaluation evaluation);
};
