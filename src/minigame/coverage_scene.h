#pragma once
// The frame of a coverage game (ironing, stains), which every such scene
// controller follows step for step: a short settling time, the instruction
// screen until a tap, play with the progress bar and praise at every fifth
// while the game's painter measures its share, and at the clear line the
// tool stops, the clear effect plays into the result, and the clear is
// recorded. No time limit, no failure; the grade is always Great. The tool
// and the painter answer the finger from the scene's start; the status only
// governs the display, the praise and the clear test.
#include "core/base/scene_base.h"
#include "engine/sequence/sequence.h"

class HintStartView;
class PraiseGameView;
class CaptionResultView;

class CoverageScene : public SceneBase {
  public:
    enum class GameStatus { None = 0, Start = 1, Main = 2, Clear = 3, Result = 4 };

    GameStatus currentStatus = GameStatus::None;
    float startWaitTime = 0.0f;
    int praiseTextCount = 0;

    void Start() override;
    void Update() override;
    void OnClickStartScreen();
    void OnClickResultScreen();

    // The game's views, tool and painter.
    virtual HintStartView* StartView() const = 0;
    virtual PraiseGameView* GameView() const = 0;
    virtual CaptionResultView* ResultView() const = 0;
    virtual engine::GameObject* Tool() const = 0;  // praise pops up where it is
    // The painter's last measured share, 0..100, and the game's gain on it:
    // the clear line is 0.99 ÷ gain of the judged share.
    virtual float MeasuredPercent() const = 0;
    virtual float ProgressGain() const = 0;

  protected:
    // Stops the tool and the painter; returns the clear effect, which runs
    // `result` at its end.
    virtual engine::Sequence FinishPlay(engine::Sequence result) = 0;

  private:
    void StartGame();
    void StartResult();
};
