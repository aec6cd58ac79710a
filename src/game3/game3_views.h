#pragma once
// The three views of the ironing game; they behave as every coverage game's.
#include "minigame/coverage_views.h"

class Game3StartView : public HintStartView {};
class Game3GameView : public PraiseGameView {};
class Game3ResultView : public CaptionResultView {};
