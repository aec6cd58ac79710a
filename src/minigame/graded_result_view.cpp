#include "minigame/graded_result_view.h"

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/ui/ui_image.h"

void GradedResultView::Show(EvaluationType type) {
    ResultViewBase::Show();
    if (nextGameButton) nextGameButton->SetActive(true);
    std::vector<const EvaluationTextData*> candidates;
    for (const EvaluationTextData& e : evaluationTextList)
        if (e.type == type) candidates.push_back(&e);
    if (evaluationImage && !candidates.empty())
        evaluationImage->SetTexture(
            candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->image);
}
