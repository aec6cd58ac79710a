#pragma once
// Controller of "Game1_CatchTheLaundry": instruction screen, catching, result.
#include "core/base/scene_base.h"

class Game1StartView;
class Game1GameView;
class Game1ResultView;
class BasketController;
class SpawnManager;

class Game1Scene : public SceneBase {
  public:
    enum class GameStatus { None = 0, Start = 1, Main = 2, Clear = 3, Result = 4 };

    Game1StartView* startView = nullptr;
    Game1GameView* gameView = nullptr;
    Game1ResultView* resultView = nullptr;
    BasketController* basketController = nullptr;
    SpawnManager* spawnManager = nullptr;
    int clearNum = 4;
    GameStatus currentStatus = GameStatus::None;
    float startWaitTime = 0.0f;

    void Start() override;
    void Update() override;
    void OnClickStartScreen();
    void OnClickResultScreen();

  private:
    void StartGame();
    void StartResult();
};
