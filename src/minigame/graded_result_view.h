#pragma once
// A result screen that shows a picture for the grade (one of those listed for
// it, at random) and the way on to the next game.
#include <memory>
#include <vector>

#include "minigame/evaluation_type.h"
#include "minigame/view_base.h"

namespace engine {
class Texture2D;
class UIImage;
}  // namespace engine

class GradedResultView : public ResultViewBase {
  public:
    struct EvaluationTextData {
        EvaluationType type = EvaluationType::RankB;
        std::shared_ptr<engine::Texture2D> image;
    };

    std::vector<EvaluationTextData> evaluationTextList;
    engine::GameObject* nextGameButton = nullptr;
    engine::UIImage* evaluationImage = nullptr;

    // Shows the view with the way on and a picture listed for `type`.
    void Show(EvaluationType type);
};
