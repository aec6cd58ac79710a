#pragma once
// Controller of "Game3_IronTheLaundry": instruction screen, ironing until the
// garment is pressed (about 97.06 % of the judged pixels), clear flash and
// result. The frame is every coverage game's.
#include "minigame/coverage_scene.h"

class Game3StartView;
class Game3GameView;
class Game3ResultView;
class IronObject;
class PaintManager;

class Game3Scene : public CoverageScene {
  public:
    Game3StartView* startView = nullptr;
    Game3GameView* gameView = nullptr;
    Game3ResultView* resultView = nullptr;
    IronObject* ironObject = nullptr;
    PaintManager* paintController = nullptr;

    HintStartView* StartView() const override;
    PraiseGameView* GameView() const override;
    CaptionResultView* ResultView() const override;
    engine::GameObject* Tool() const override;
    float MeasuredPercent() const override;
    float ProgressGain() const override { return 1.02f; }

  protected:
    engine::Sequence FinishPlay(engine::Sequence result) override;
};
