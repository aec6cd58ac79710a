#include "core/routing/app_manager.h"

#include <algorithm>
#include <string>

#include "core/records/stage_table_loader.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "sound/sound_options.h"

namespace {

template <class Row>
const std::vector<Row>* LoadTable(std::optional<std::vector<Row>>& cache, const char* asset,
                                  int gameType, const CsvParser::RowCheck<Row>& check = {}) {
    if (!cache) {
        const engine::World* world = engine::World::TryCurrent();
        const bool shipped = world && world->HasScene(AppManager::SceneNameOf(gameType));
        auto rows = StageTableLoader::Load<Row>(asset, shipped, check);
        if (!rows) return nullptr;
        cache = std::move(*rows);
    }
    return &*cache;
}

int ClampLevel(int level) {
    return std::clamp(level, GameConstant::MIN_LEVEL, GameConstant::MAX_LEVEL);
}

// Raised without overflow: a stored level may be any int.
int LevelAfterClear(int level) {
    return ClampLevel(level < GameConstant::MAX_LEVEL ? level + 1 : GameConstant::MAX_LEVEL);
}

template <class Row>
bool Covers(const std::vector<Row>* rows, int level) {
    if (!rows) return false;
    return std::any_of(rows->begin(), rows->end(),
                       [&](const Row& r) { return r.minLevel <= level && level <= r.maxLevel; });
}

template <class Row>
int DrawStage(const std::vector<Row>* rows, int level) {
    if (!rows || rows->empty()) return 1;
    std::vector<const Row*> candidates;
    for (const Row& r : *rows)
        if (r.minLevel <= level && level <= r.maxLevel) candidates.push_back(&r);
    if (candidates.empty())
        for (const Row& r : *rows) candidates.push_back(&r);
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->id;
}

}  // namespace

void AppManager::LoadSaveData() {
    saveData.Load();
}

void AppManager::LoadOptionData() {
    LoadAndApplySoundOptions(optionData);
}

void AppManager::GameClear() {
    saveData.Load();
    saveData.isCleared = true;
    saveData.Save();
}

void AppManager::GoToNextGameScene() {
    saveData.Load();
    int previous = 0;
    if (saveData.isCleared) {
        saveData.level = LevelAfterClear(saveData.level);
        saveData.isCleared = false;
        previous = saveData.gameType;
    } else {
        saveData.level = ClampLevel(saveData.level);
        if (IsPlayable(saveData.gameType)) {
            // Not cleared: the same stage of the same mini-game again.
            saveData.Save();
            GoTotGameScene(static_cast<GameType>(saveData.gameType));
            return;
        }
        // A record from a newer build, or an edited one, may name a game this
        // build can't play; replaying it would strand the player.
        if (saveData.gameType != 0)
            engine::Log::Warning("SaveData names a mini-game this build can't play: " +
                                 std::to_string(saveData.gameType) +
                                 "; choosing a new one for level " +
                                 std::to_string(saveData.level));
    }
    saveData.gameType = SelectGameType(saveData.level, previous);
    saveData.stageId = SelectStageId(saveData.level, saveData.gameType);
    saveData.Save();
    GoTotGameScene(static_cast<GameType>(saveData.gameType));
}

void AppManager::RecordDirectVisit(int gameType) {
    saveData.Load();
    if (!saveData.isCleared && saveData.gameType == gameType) return;
    saveData.level =
        saveData.isCleared ? LevelAfterClear(saveData.level) : ClampLevel(saveData.level);
    saveData.isCleared = false;
    saveData.gameType = gameType;
    saveData.stageId = SelectStageId(saveData.level, gameType);
    saveData.Save();
}

int AppManager::SelectGameType(int level, int beforeGameType) {
    std::vector<int> candidates;
    if (Covers(GetMasterGame1StageDataList(), level)) candidates.push_back(1);
    if (Covers(GetMasterGame2StageDataList(), level)) candidates.push_back(2);
    if (Covers(GetMasterGame3StageDataList(), level)) candidates.push_back(3);
    if (Covers(GetMasterGame4StageDataList(), level)) candidates.push_back(4);
    if (Covers(GetMasterGame5StageDataList(), level)) candidates.push_back(5);
    // A table shipped ahead of its scene offers nothing to play.
    std::erase_if(candidates, [this](int g) { return !IsPlayable(g); });
    std::erase(candidates, beforeGameType);
    if (candidates.empty()) return static_cast<int>(GameType::Game1);
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

int AppManager::SelectStageId(int level, int gameType) {
    switch (gameType) {
        case 1:
            return DrawStage(GetMasterGame1StageDataList(), level);
        case 2:
            return DrawStage(GetMasterGame2StageDataList(), level);
        case 3:
            return DrawStage(GetMasterGame3StageDataList(), level);
        case 4:
            return DrawStage(GetMasterGame4StageDataList(), level);
        case 5:
            return DrawStage(GetMasterGame5StageDataList(), level);
        default:
            engine::Log::Error("Not Found GameType: " + std::to_string(gameType));
            return 1;
    }
}

const char* AppManager::SceneNameOf(int gameType) {
    return GameSceneName(gameType);
}

int AppManager::GameTypeOfScene(const std::string& sceneName) {
    for (int g = static_cast<int>(GameType::Game1); g <= static_cast<int>(GameType::Game5); ++g)
        if (sceneName == SceneNameOf(g)) return g;
    return 0;
}

bool AppManager::IsPlayable(int gameType) const {
    const char* scene = SceneNameOf(gameType);
    const engine::World* world = engine::World::TryCurrent();
    return scene && world && world->HasScene(scene);
}

void AppManager::GoTotGameScene(GameType gameType) {
    const char* scene = SceneNameOf(static_cast<int>(gameType));
    if (!scene) {
        engine::Log::Error("Not Found GameType: " + std::to_string(static_cast<int>(gameType)));
        return;
    }
    engine::LoadScene(scene);
}

const std::vector<MasterGame1StageData>* AppManager::GetMasterGame1StageDataList() {
    return LoadTable(game1StageList, "MasterData/Game1Stage", 1);
}
const std::vector<MasterGame2StageData>* AppManager::GetMasterGame2StageDataList() {
    return LoadTable<MasterGame2StageData>(game2StageList, "MasterData/Game2Stage", 2,
                                           Game2StageRowProblem);
}
const std::vector<MasterGame3StageData>* AppManager::GetMasterGame3StageDataList() {
    return LoadTable(game3StageList, "MasterData/Game3Stage", 3);
}
const std::vector<MasterGame4StageData>* AppManager::GetMasterGame4StageDataList() {
    return LoadTable(game4StageList, "MasterData/Game4Stage", 4);
}
const std::vector<MasterGame5StageData>* AppManager::GetMasterGame5StageDataList() {
    return LoadTable(game5StageList, "MasterData/Game5Stage", 5);
}
