#include "game4/game4_views.h"

#include "engine/core/game_object.h"

void Game4ResultView::Show(EvaluationType type) {
    GradedResultView::Show(type);
    const bool lost = type == EvaluationType::RankD;
    if (nextGameButton) nextGameButton->SetActive(!lost);
    if (retryButton) retryButton->SetActive(lost);
}
