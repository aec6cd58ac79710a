#pragma once
// The three views of the ironing game and its result effect.
#include <memory>
#include <vector>

#include "engine/sequence/sequence.h"
#include "minigame/progress_bar.h"
#include "minigame/view_base.h"

namespace engine {
class Canvas;
class Label;
class Texture;
class Texture2D;
class UIImage;
}  // namespace engine

// The instruction screen; its hint comes up after `showGuideTime` seconds and stays.
class Game3StartView : public StartViewBase {
  public:
    engine::GameObject* guideObject = nullptr;
    float showGuideTime = 5.0f;
    float time = 0.0f;

    void Start() override;
    void Update() override;
};

class Game3GameView : public GameViewBase {
  public:
    ProgressBar* progressBar = nullptr;
    engine::Label* progressText = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> praiseTextList;  // one per fifth
    engine::Prefab PraiseTextObject;                 // an image with a PraiseTextManager
    engine::GameObject* PraiseTextParent = nullptr;  // anchored at the screen's lower left
    engine::Canvas* canvas = nullptr;                // converts screen pixels to canvas units

    // value 0..1; the text shows the whole percent.
    void SetProgress(float value);
    // Puts praise picture `indexNum` where the iron is on screen.
    void DisplayPraiseText(engine::GameObject* iron, int indexNum);
};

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
    void SetRandomEmoji(GameEvaluation evaluation);
};

class Game3ResultView : public ResultViewBase {
  public:
    Game3ResultEffect* resultEffect = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> resultTextImageList;
    engine::UIImage* resultTextImage = nullptr;

    engine::Sequence StartResultEffect(Game3ResultEffect::GameEvaluation evaluation);
};
