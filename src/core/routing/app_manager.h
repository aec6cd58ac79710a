#pragma once
// Chooses the next mini-game and stage after every result, records the choice
// and loads the mini-game's scene.
#include <optional>
#include <string>
#include <vector>

#include "app_system/component_singleton.h"
#include "core/base/game_type.h"
#include "core/records/master_stage_data.h"
#include "core/records/option_data.h"
#include "core/records/save_data.h"

class AppManager : public app_system::ComponentSingleton<AppManager> {
  public:
    template_::SaveData saveData;
    template_::OptionData optionData;
    std::optional<std::vector<MasterGame1StageData>> game1StageList;
    std::optional<std::vector<MasterGame2StageData>> game2StageList;
    std::optional<std::vector<MasterGame3StageData>> game3StageList;
    std::optional<std::vector<MasterGame4StageData>> game4StageList;
    std::optional<std::vector<MasterGame5StageData>> game5StageList;

    int CurrentLevel() const { return saveData.level; }
    int CurrentGameType() const { return saveData.gameType; }
    int CurrentStageId() const { return saveData.stageId; }

    void LoadSaveData();
    void LoadOptionData();
    void GameClear();
    void GoToNextGameScene();
    // A mini-game scene entered without routing (the debug start straight into
    // a scene): unless the record already names this game's unfinished visit,
    // records a visit of it for the stored level with a stage drawn as routing
    // would, so the scene plays (and the record shows) a real stage.
    void RecordDirectVisit(int gameType);

    // Empty when the table is missing or does not parse (then the next call tries again).
    const std::vector<MasterGame1StageData>* GetMasterGame1StageDataList();
    const std::vector<MasterGame2StageData>* GetMasterGame2StageDataList();
    const std::vector<MasterGame3StageData>* GetMasterGame3StageDataList();
    const std::vector<MasterGame4StageData>* GetMasterGame4StageDataList();
    const std::vector<MasterGame5StageData>* GetMasterGame5StageDataList();

    // The scene name of each mini-game; nothing for a number outside 1..5.
    static const char* SceneNameOf(int gameType);
    // The mini-game of a scene name; 0 for the other scenes.
    static int GameTypeOfScene(const std::string& sceneName);
    // Whether this build has the scene of `gameType`.
    bool IsPlayable(int gameType) const;

  private:
    int SelectGameType(int level, int beforeGameType);
    int SelectStageId(int level, int gameType);
    void GoTotGameScene(GameType gameType);
};
