#pragma once
// The three views of the hanger game. The result view shows the grade picture
// and the way on: the next game after a won course, a retry after a lost one.
#include <memory>
#include <vector>

#include "minigame/evaluation_type.h"
#include "minigame/view_base.h"

namespace engine {
class Texture2D;
class UIImage;
}  // namespace engine

class Game4StartView : public StartViewBase {};

class Game4GameView : public GameViewBase {};

class Game4ResultView : public ResultViewBase {
  public:
    struct EvaluationTextData {
        EvaluationType type = EvaluationType::RankB;
        std::shared_ptr<engine::Texture2D> image;
    };

    std::vector<EvaluationTextData> evaluationTextList;
    engine::GameObject* nextGameButton = nullptr;
    engine::GameObject* retryButton = nullptr;
    engine::UIImage* evaluationImage = nullptr;

    void Show(EvaluationType type);
};
