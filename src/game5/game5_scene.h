#pragma once
// Controller of "Game5_RemoveStains": instruction screen, scrubbing until the
// garment is clean, every stain gone at once, and the result. No time limit,
// no failure; the grade is always Great.
#include "core/scene_base.h"

class Game5StartView;
class Game5GameView;
class Game5ResultView;
class RemoveStainsController;
class SoapObject;

class Game5Scene : public SceneBase {
  public:
    enum class GameStatus { None = 0, Start = 1, Main = 2, Clear = 3, Result = 4 };

    Game5StartView* startView = nullptr;
    Game5GameView* gameView = nullptr;
    Game5ResultView* resultView = nullptr;
    RemoveStainsController* removeStains = nullptr;
    SoapObject* soapObject = nullptr;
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
