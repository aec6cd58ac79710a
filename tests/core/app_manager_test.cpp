#include "core/app_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/store/save_store.h"
#include "support/game_fixture.h"

namespace {

// The routing rules on fixture tables: a world with an AppManager and empty
// stand-ins for the mini-game scenes.
class AppManagerTest : public GameFixture {
  protected:
    AppManager* app = nullptr;
    std::string requested;

    void SetUp() override {
        GameFixture::SetUp();
        for (int g = 1; g <= 5; ++g)
            world.RegisterScene(AppManager::SceneNameOf(g), [](engine::Scene&) {});
        engine::GameObject* root = world.CreateGameObject("app");
        world.DontDestroyOnLoad(root);  // the routing loads scenes around it
        app = root->AddComponent<AppManager>();
        // Every game covers 1..100 unless a test says otherwise.
        app->game1StageList =
            std::vector<MasterGame1StageData>{Row<MasterGame1StageData>(11, 1, 100)};
        app->game2StageList =
            std::vector<MasterGame2StageData>{Row<MasterGame2StageData>(21, 1, 100)};
        app->game3StageList =
            std::vector<MasterGame3StageData>{Row<MasterGame3StageData>(31, 1, 100)};
        app->game4StageList =
            std::vector<MasterGame4StageData>{Row<MasterGame4StageData>(41, 1, 100)};
        app->game5StageList =
            std::vector<MasterGame5StageData>{Row<MasterGame5StageData>(51, 1, 100)};
    }
    template <class T>
    static T Row(int id, int minLevel, int maxLevel) {
        T row{};
        row.id = id;
        row.minLevel = minLevel;
        row.maxLevel = maxLevel;
        return row;
    }
    void Store(int level, int gameType, int stageId, bool cleared) {
        template_::SaveData s;
        s.level = level;
        s.gameType = gameType;
        s.stageId = stageId;
        s.isCleared = cleared;
        ASSERT_TRUE(s.Save());
    }
    template_::SaveData Stored() {
        template_::SaveData s;
        s.Load();
        return s;
    }
    // Routes and runs the frame so the requested scene loads.
    std::string Route() {
        app->GoToNextGameScene();
        world.Step(1.0 / 60);
        return ActiveScene();
    }
};

TEST_F(AppManagerTest, FreshInstallChoosesAGameCoveringLevelOne) {
    app->game2StageList = std::vector<MasterGame2StageData>{Row<MasterGame2StageData>(21, 5, 100)};
    std::set<int> chosen;
    for (int i = 0; i < 40; ++i) {
        template_::SaveData fresh;
        fresh.Save();
        std::string scene = Route();
        template_::SaveData s = Stored();
        EXPECT_EQ(s.level, 1);
        EXPECT_FALSE(s.isCleared);
        EXPECT_NE(s.gameType, 2) << "game 2 starts at level 5";
        EXPECT_EQ(s.stageId, s.gameType * 10 + 1);
        EXPECT_EQ(scene, AppManager::SceneNameOf(s.gameType));
        chosen.insert(s.gameType);
    }
    EXPECT_EQ(chosen, (std::set<int>{1, 3, 4, 5}));
}

TEST_F(AppManagerTest, UnclearedVisitReplaysTheSameStage) {
    Store(7, 3, 31, false);
    EXPECT_EQ(Route(), "Game3_IronTheLaundry");
    template_::SaveData s = Stored();
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.gameType, 3);
    EXPECT_EQ(s.stageId, 31);
}

TEST_F(AppManagerTest, ClearRaisesTheLevelAndAvoidsThePreviousGame) {
    for (int i = 0; i < 30; ++i) {
        Store(10, 3, 31, true);
        Route();
        template_::SaveData s = Stored();
        EXPECT_EQ(s.level, 11);
        EXPECT_NE(s.gameType, 3);
        EXPECT_FALSE(s.isCleared);
    }
}

TEST_F(AppManagerTest, OnlyEligibleGameBeingThePreviousFallsBackToGameOne) {
    app->game1StageList = std::vector<MasterGame1StageData>{Row<MasterGame1StageData>(11, 1, 5)};
    app->game2StageList->clear();
    app->game4StageList->clear();
    app->game5StageList->clear();
    Store(10, 3, 31, true);
    EXPECT_EQ(Route(), "Game1_CatchTheLaundry");
    EXPECT_EQ(Stored().stageId, 11) << "drawn from the whole table when no row covers the level";
}

TEST_F(AppManagerTest, LevelStaysWithinBounds) {
    Store(999, 1, 11, true);
    Route();
    EXPECT_EQ(Stored().level, 999);
    Store(0, 2, 21, false);
    Route();
    EXPECT_EQ(Stored().level, 1);
}

TEST_F(AppManagerTest, UnknownGameInTheRecordIsANewChoice) {
    Store(4, 9, 0, false);
    std::string scene = Route();
    template_::SaveData s = Stored();
    EXPECT_GE(s.gameType, 1);
    EXPECT_LE(s.gameType, 5);
    EXPECT_EQ(scene, AppManager::SceneNameOf(s.gameType));
}

TEST_F(AppManagerTest, MissingTableIsNotACandidate) {
    // A build that ships the table of game 1 only.
    std::filesystem::path assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "MasterData");
    {
        std::ofstream csv(assets / "MasterData" / "Game1Stage.csv");
        csv << "id,minLevel,maxLevel\n7,1,999\n";
    }
    std::filesystem::path before = engine::Assets::Root();
    engine::Assets::SetRoot(assets);
    AppManager* fresh = world.CreateGameObject("other")->AddComponent<AppManager>();
    ASSERT_NE(fresh->GetMasterGame1StageDataList(), nullptr);
    EXPECT_EQ(fresh->GetMasterGame1StageDataList()->front().id, 7);
    EXPECT_EQ(fresh->GetMasterGame5StageDataList(), nullptr);
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "Game5Stage"));
    engine::Assets::SetRoot(before);
}

TEST_F(AppManagerTest, GameClearMarksTheStoredRecord) {
    Store(3, 1, 11, false);
    app->GameClear();
    EXPECT_TRUE(Stored().isCleared);
}

}  // namespace
