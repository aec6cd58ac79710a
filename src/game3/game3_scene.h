#pragma once
// Controller of "Game3_IronTheLaundry": instruction screen, ironing until the
// garment is pressed, clear flash and result. No time limit, no failure.
#include "core/scene_base.h"

class Game3StartView;
class Game3GameView;
class Game3ResultView;
class IronObject;
class PaintManager;

class Game3Scene : public SceneBase {
  public:
    enum class GameStatus { None = 0, Start = 1, Main = 2, Clear = 3, Result = 4 };

    Game3StartView* startView = nullptr;
    Game3GameView* gameView = nullptr;
    Game3ResultView* resultView = nullptr;
    IronObject* ironObject = nullptr;
    PaintManager* paintController = nullptr;
    GameStatus currentStatus = GameStatus::None;
    float startWaitTime = 0.0f;
    int praiseTextCount = 0;

    void Start() override;
    void Update() override;
    void OnClickStartScreen();
    void OnClickResultScreen();

  private:
    void StartGame();
    void StartResult();
};
