#pragma once
// Controller of "Game2_MixDetergent": instruction screen, mixing, wash,
// result. The mix is graded when the wash starts: each used detergent whose
// counted share is more than 10 points off its target costs a grade.
#include <array>

#include "core/base/scene_base.h"
#include "game2/game2_data_manager.h"
#include "minigame/evaluation_type.h"

class Game2StartView;
class Game2GameView;
class Game2ResultView;
class InjectionDetergentObject;
class Game2WashController;

class Game2Scene : public SceneBase {
  public:
    enum class GameStatus {
        None = 0,
        Start = 1,
        MixDetergent = 2,
        Wash = 3,
        Clear = 4,
        Result = 5
    };
    static constexpr int FRAME_RATE = 30;

    Game2StartView* startView = nullptr;
    Game2GameView* gameView = nullptr;
    Game2ResultView* resultView = nullptr;
    InjectionDetergentObject* injectionDetergent = nullptr;
    Game2WashController* washController = nullptr;
    GameStatus currentStatus = GameStatus::None;
    std::array<int, Game2DataManager::MAX_DETERGENT_NUM> injectionDetergentNums{};
    EvaluationType evaluation = EvaluationType::RankB;

    void Start() override;
    void Update() override;

    void OnClickStartScreen();
    void OnClickResultScreen();
    void OnDownDetergentButton(int index);
    void OnUpDetergentButton(int index);
    void OnClickStartWashButton();
    void OnMixDetergent(int index, int value);

    // The counted shares of the three slots (0 for empty slots, and all 0
    // while nothing is counted).
    std::array<float, Game2DataManager::MAX_DETERGENT_NUM> CurrentShares() const;
    // The grade of the current counts against the stage's targets.
    EvaluationType CheckScore() const;

  private:
    void StartGame();
    void StartWash();
    void StartResult();
};
