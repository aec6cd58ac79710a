#pragma once
// The three views of the hanger game. The result view shows the grade picture
// and the way on: the next game after a won course, a retry after a lost one.
#include "minigame/evaluation_type.h"
#include "minigame/graded_result_view.h"
#include "minigame/view_base.h"

class Game4StartView : public StartViewBase {};

class Game4GameView : public GameViewBase {};

class Game4ResultView : public GradedResultView {
  public:
    engine::GameObject* retryButton = nullptr;

    // As the graded view, with a retry instead of the way on after a lost course.
    void Show(EvaluationType type);
};
