#pragma once
// The three views of the catch mini-game and its result effect.
#include <memory>
#include <vector>

#include "engine/sequence/sequence.h"
#include "minigame/progress_bar.h"
#include "minigame/view_base.h"

namespace engine {
class Texture;
class UIImage;
class Texture2D;
}  // namespace engine

class Game1StartView : public StartViewBase {};

class Game1GameView : public GameViewBase {
  public:
    ProgressBar* progressBar = nullptr;
    void SetProgress(float value) {
        if (progressBar) progressBar->SetValue(value);
    }
};

class Game1ResultEffect : public engine::Component {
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
    void SetRandomEmoji(GameEvaluation evaluation);
};

class Game1ResultView : public ResultViewBase {
  public:
    Game1ResultEffect* resultEffect = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> resultTextImageList;
    engine::UIImage* resultTextImage = nullptr;

    engine::Sequence StartResultEffect(Game1ResultEffect::GameEvaluation evaluation);
};
