#pragma once
// The three views of the stain game; they behave as every coverage game's.
#include "minigame/coverage_views.h"

class Game5StartView : public HintStartView {};
class Game5GameView : public PraiseGameView {};
class Game5ResultView : public CaptionResultView {};
