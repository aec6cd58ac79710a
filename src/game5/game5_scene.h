#pragma once
// Controller of "Game5_RemoveStains": instruction screen, scrubbing until the
// garment is clean (about 95.10 % of the judged texels), every stain gone at
// once, and the result. The frame is every coverage game's.
#include "minigame/coverage_scene.h"

class CreateStains;
class Game5StartView;
class Game5GameView;
class Game5ResultView;
class RemoveStainsController;
class SoapObject;

class Game5Scene : public CoverageScene {
  public:
    Game5StartView* startView = nullptr;
    Game5GameView* gameView = nullptr;
    Game5ResultView* resultView = nullptr;
    RemoveStainsController* removeStains = nullptr;
    SoapObject* soapObject = nullptr;

    HintStartView* StartView() const override;
    PraiseGameView* GameView() const override;
    CaptionResultView* ResultView() const override;
    engine::GameObject* Tool() const override;
    float MeasuredPercent() const override;
    float ProgressGain() const override { return 1.041f; }

    // Gives `stains` the number and size of stains of the stage being played
    // (the record's stage in the stage table); a stage the table lacks keeps
    // the scene's own values, with an error.
    static void ApplyStage(CreateStains& stains);

  protected:
    engine::Sequence FinishPlay(engine::Sequence result) override;
};
