#include "game4/game4_views.h"

#include "engine/random/random.h"
#include "engine/ui/ui_image.h"

void Game4ResultView::Show(EvaluationType type) {
    ResultViewBase::Show();
    if (nextGameButton) nextGameButton->SetActive(true);
    std::vector<const EvaluationTextData*> candidates;
    for (const EvaluationTextData& e : evaluationTextList)
        if (e.type == type) candidates.push_back(&e);
    if (evaluationImage && !candidates.empty())
        evaluationImage->SetTexture(
            candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->image);
    const bool lost = type == EvaluationType::RankD;
    if (nextGameButton) nextGameButton->SetActive(!lost);
    if (retryButton) retryButton->SetActive(lost);
}
