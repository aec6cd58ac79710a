#pragma once
// The three views of the catch mini-game.
#include <memory>
#include <vector>

#include "engine/sequence/sequence.h"
#include "minigame/progress_bar.h"
#include "minigame/result_effect.h"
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

class Game1ResultView : public ResultViewBase {
  public:
    Game1ResultEffect* resultEffect = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> resultTextImageList;
    engine::UIImage* resultTextImage = nullptr;

    engine::Sequence StartResultEffect(Game1ResultEffect::GameEvaluation evaluation);
};
