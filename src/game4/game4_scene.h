#pragma once
// Controller of "Game4_ThrowHanger": looks the stage up, plays the course and
// obstacle layout it names, and shows a pass-or-fail result. Only a won course
// is recorded as cleared; after a loss the result tap reloads this scene, so
// the same stage is played again.
#include <vector>

#include "core/base/scene_base.h"
#include "minigame/evaluation_type.h"

class Game4StartView;
class Game4GameView;
class Game4ResultView;
class Game4GameController;
class EvaluationEffectController;
struct MasterGame4StageData;

class Game4Scene : public SceneBase {
  public:
    enum class GameStatus { None = 0, Start = 1, Main = 2, Result = 3 };

    static constexpr float RESULT_WAIT = 0.3f;

    Game4StartView* startView = nullptr;
    Game4GameView* gameView = nullptr;
    Game4ResultView* resultView = nullptr;
    EvaluationEffectController* evaluationEffect = nullptr;
    std::vector<Game4GameController*> gameControllerList;  // course layouts by controllerId
    GameStatus currentStatus = GameStatus::None;
    Game4GameController* gameController = nullptr;
    EvaluationType evaluation = EvaluationType::RankB;

    void Start() override;
    void Update() override;
    void OnClickStartScreen();
    void OnClickResultScreen();

    // The stage with `stageId`, or the id-0 stage (with an error) when no row has it.
    static const MasterGame4StageData* FindStage(const std::vector<MasterGame4StageData>* stages,
                                                 int stageId);

  private:
    void StartGame();
    void StartResult();
    void OnCourseResult(bool won);
    engine::Sequence ResultSequence();
};
