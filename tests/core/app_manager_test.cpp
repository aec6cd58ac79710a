/*
 * Checks how the next mini-game visit is chosen from the saved record, the stage tables and the
 * scenes that are registered. Most tests store a record, route for one frame, then read the record
 * back and compare it with the active scene. Random choices are repeated, with the drawn games
 * collected in a set where the exact candidates matter. The last group runs the real scenes and
 * tables instead, where routing is spread over several frames.
 */
#include "core/routing/app_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>

#include "core/main_scene.h"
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
    // The mini-games whose scenes this "build" has.
    std::vector<int> builtGames{1, 2, 3, 4, 5};

    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed makes the random draws the same on every run.
        engine::Random::Seed(12);
        // Stand-ins for the built games; the others are not in this "build",
        // whatever the real game registers.
        for (int g = 1; g <= 5; ++g) world.UnregisterScene(AppManager::SceneNameOf(g));
        // Reads builtGames during SetUp, so a derived fixture has to change the list before then.
        for (int g : builtGames)
            world.RegisterScene(AppManager::SceneNameOf(g), [](engine::Scene&) {});
        engine::GameObject* root = world.CreateGameObject("app");
        world.DontDestroyOnLoad(root);  // the routing loads scenes around it
        app = root->AddComponent<AppManager>();
        // Every game covers 1..100 unless a test says otherwise.
        app->game1StageList =
            std::vector<MasterGame1StageData>{Row<MasterGame1StageData>(11, 1, 100)};
        // Each first row's id is the game number times ten plus one, so a stored stage id shows
        // which table it was drawn from: 21 can only come from game 2.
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
        // Value-initialised, so columns the test doesn't set are zero instead of garbage.
        T row{};
        row.id = id;
        row.minLevel = minLevel;
        row.maxLevel = maxLevel;
        return row;
    }
    // A failed ASSERT returns from this helper only. The test is marked as failed but its body
    // goes on.
    void Store(int level, int gameType, int stageId, bool cleared) {
        template_::SaveData s;
        s.level = level;
        s.gameType = gameType;
        s.stageId = stageId;
        s.isCleared = cleared;
        ASSERT_TRUE(s.Save());
    }
    // Loads into a new object on each call, so the checks see what routing really saved, not a
    // copy held in memory.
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
    engine::Random::Seed(2024);
    app->game2StageList = std::vector<MasterGame2StageData>{Row<MasterGame2StageData>(21, 5, 100)};
    std::set<int> chosen;
    // One draw proves little, so the choice is repeated. If the four games are equally likely, the
    // chance of missing a given one in 40 draws is 0.75 to the 40th, about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        // The record is reset on each pass. Otherwise the second pass would find an uncleared
        // visit and replay it instead of drawing again.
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
    // All five tables cover level 7, so nothing but the uncleared record ties the route to game 3.
    Store(7, 3, 31, false);
    EXPECT_EQ(Route(), "Game3_IronTheLaundry");
    template_::SaveData s = Stored();
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.gameType, 3);
    EXPECT_EQ(s.stageId, 31);
}

TEST_F(AppManagerTest, ClearRaisesTheLevelAndAvoidsThePreviousGame) {
    for (int i = 0; i < 30; ++i) {
        // Stored again on each pass because Route overwrites it with level 11, not cleared. Over
        // 30 passes an even draw among all five games would miss game 3 only about once in 800
        // runs.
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
    // The clear raises the level to 11. Game 3 covers it but was just played, game 1 ends at 5 and
    // the other tables are empty, so no candidate is left.
    Store(10, 3, 31, true);
    EXPECT_EQ(Route(), "Game1_CatchTheLaundry");
    EXPECT_EQ(Stored().stageId, 11) << "drawn from the whole table when no row covers the level";
}

TEST_F(AppManagerTest, ARowsLevelBoundsAreInclusive) {
    // Game 2 alone covers levels 1..10, in one row; its next row and every
    // other game start at 11.
    app->game1StageList = std::vector<MasterGame1StageData>{Row<MasterGame1StageData>(11, 11, 100)};
    app->game2StageList = std::vector<MasterGame2StageData>{Row<MasterGame2StageData>(21, 1, 10),
                                                            Row<MasterGame2StageData>(22, 11, 100)};
    app->game3StageList = std::vector<MasterGame3StageData>{Row<MasterGame3StageData>(31, 11, 100)};
    app->game4StageList = std::vector<MasterGame4StageData>{Row<MasterGame4StageData>(41, 11, 100)};
    app->game5StageList = std::vector<MasterGame5StageData>{Row<MasterGame5StageData>(51, 11, 100)};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Store(9, 1, 11, true);  // a clear: level 10 comes next
        EXPECT_EQ(Route(), "Game2_MixDetergent");
        EXPECT_EQ(Stored().level, 10);
        EXPECT_EQ(Stored().stageId, 21) << "level 10 is the first row's last";
        Store(10, 1, 11, true);  // level 11: the second row's first
        Route();
        // Game 1 was just played, so level 11 leaves games 2 to 5 to draw from. The stage is
        // checked only when game 2 comes up.
        if (Stored().gameType == 2) EXPECT_EQ(Stored().stageId, 22);
    }
}

TEST_F(AppManagerTest, LevelStaysWithinBounds) {
    struct Case {
        int stored;
        bool cleared;
        int expected;
    };
    // The raise comes before the lower bound: -5 becomes -4 and then 1, whereas bounding first
    // would give 1 and then 2. At the top, INT_MAX plus one would overflow an int, so that record
    // has to reach 999 without a plain addition.
    for (Case c :
         {Case{999, true, 999}, Case{998, true, 999}, Case{0, false, 1}, Case{INT_MAX, true, 999},
          Case{INT_MAX, false, 999}, Case{INT_MIN, true, 1}, Case{-5, true, 1}}) {
        Store(c.stored, 2, 21, c.cleared);
        Route();
        // The fixture rows end at level 100, so this also shows that the level is kept right when
        // no row covers it.
        EXPECT_EQ(Stored().level, c.expected) << "stored " << c.stored << " cleared " << c.cleared;
    }
}

TEST_F(AppManagerTest, UnknownGameInTheRecordIsANewChoiceForTheStoredLevel) {
    // Values on both sides of 1 to 5, with the smallest int as the extreme. Zero is left out
    // because it stands for a player with no visit yet, which has its own test.
    for (int gameType : {9, -1, 6, INT_MIN}) {
        Store(60, gameType, 3, false);
        // Made after the record is stored and anew on each pass, so the counts below belong to a
        // single Route.
        engine::LogCapture warnings;
        std::string scene = Route();
        template_::SaveData s = Stored();
        EXPECT_GE(s.gameType, 1) << "record game " << gameType;
        EXPECT_LE(s.gameType, 5) << "record game " << gameType;
        // The record's stage 3 belonged to the unknown game, so it is replaced along with the
        // game.
        EXPECT_EQ(s.stageId, s.gameType * 10 + 1);
        EXPECT_EQ(s.level, 60) << "a new choice is no clear";
        EXPECT_EQ(scene, AppManager::SceneNameOf(s.gameType));
        EXPECT_EQ(warnings.Count(engine::LogType::Warning), 1) << "record game " << gameType;
        EXPECT_EQ(warnings.Count(engine::LogType::Error), 0) << "record game " << gameType;
    }
}

TEST_F(AppManagerTest, NewPlayerChoosesWithoutAWarning) {
    // Game 0 also lies outside 1 to 5, but it means that nothing has been chosen yet, so it is no
    // reason to warn.
    Store(1, 0, 0, false);
    engine::LogCapture warnings;
    Route();
    EXPECT_EQ(warnings.Count(engine::LogType::Warning), 0);
}

// A build that has the scenes of games 1 to 3 only, though all five tables
// cover every level (a table can ship ahead of its game).
class PartialBuildTest : public AppManagerTest {
  protected:
    // Set in the constructor because GoogleTest runs it before SetUp, which registers the scenes
    // from this list.
    PartialBuildTest() { builtGames = {1, 2, 3}; }
};

TEST_F(PartialBuildTest, RecordOfAGameNotBuiltIsANewChoiceAmongTheBuiltOnes) {
    std::set<int> chosen;
    for (int i = 0; i < 30; ++i) {
        // A save from a build that has game 4, its stage not cleared.
        Store(60, 4, 3, false);
        engine::LogCapture warnings;
        std::string scene = Route();
        template_::SaveData s = Stored();
        EXPECT_EQ(warnings.Count(engine::LogType::Warning), 1);
        // The warning has to name the game that was refused.
        EXPECT_TRUE(warnings.Contains(engine::LogType::Warning, "4"));
        EXPECT_EQ(s.level, 60);
        EXPECT_FALSE(s.isCleared);
        EXPECT_EQ(scene, AppManager::SceneNameOf(s.gameType));
        EXPECT_EQ(s.stageId, s.gameType * 10 + 1);
        chosen.insert(s.gameType);
    }
    // Games 4 and 5 have rows covering level 60 and are still never drawn: a candidate needs a
    // registered scene as well as a table.
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 3}));
}

TEST_F(PartialBuildTest, AClearNeverDrawsAGameThatIsNotBuilt) {
    std::set<int> chosen;
    for (int i = 0; i < 30; ++i) {
        Store(10, 2, 21, true);
        std::string scene = Route();
        EXPECT_EQ(scene, AppManager::SceneNameOf(Stored().gameType));
        chosen.insert(Stored().gameType);
    }
    // Game 2 was just cleared and games 4 and 5 have no scene, which leaves exactly these two.
    EXPECT_EQ(chosen, (std::set<int>{1, 3}));
}

TEST_F(AppManagerTest, MissingTableIsNotACandidate) {
    // A build that ships the table of game 1 only.
    std::filesystem::path assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "MasterData");
    {
        // The inner block closes the stream, so the rows are on disk before the table is read.
        std::ofstream csv(assets / "MasterData" / "Game1Stage.csv");
        csv << "id,minLevel,maxLevel\n7,1,999\n";
    }
    std::filesystem::path before = engine::Assets::Root();
    // The root is switched before the new component exists, so its tables can only come from this
    // folder. The fixture's own AppManager wouldn't do, as its lists were assigned by hand.
    engine::Assets::SetRoot(assets);
    AppManager* fresh = world.CreateGameObject("other")->AddComponent<AppManager>();
    ASSERT_NE(fresh->GetMasterGame1StageDataList(), nullptr);
    EXPECT_EQ(fresh->GetMasterGame1StageDataList()->front().id, 7);
    // A table that isn't shipped gives null, not an empty list, and causes no warning, so callers
    // have to check the pointer before using it.
    EXPECT_EQ(fresh->GetMasterGame5StageDataList(), nullptr);
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "Game5Stage"));
    // The asset root outlives this test's objects, so it is put back for whatever runs next.
    engine::Assets::SetRoot(before);
}

TEST_F(AppManagerTest, GameClearMarksTheStoredRecord) {
    Store(3, 1, 11, false);
    // Sets the flag that the next routing reads to raise the level and move on to another game.
    app->GameClear();
    EXPECT_TRUE(Stored().isCleared);
}

}  // namespace

// The real build: whatever mini-games it has, a record naming one it can't
// play still leads into a mini-game scene.
class RoutingTest : public GameFixture {};

TEST_F(RoutingTest, RecordOfAnUnplayableGameStillReachesAMiniGame) {
    for (int gameType : {4, 9, -1}) {
        template_::SaveData record;
        record.level = 60;
        record.gameType = gameType;
        record.stageId = 3;
        ASSERT_TRUE(record.Save());
        AppManager* app = AppManager::Instance();
        // The pointer is read before booting, so exactly one of these two branches runs: the first
        // pass boots the game, and later ones reload the scene with the AppManager already there.
        if (!app) Boot("Game");
        if (app) world.LoadScene("Game");
        // One frame isn't enough, because the records are read in one and the mini-game is built
        // in the next.
        Step(3);
        template_::SaveData s;
        s.Load();
        ASSERT_NE(AppManager::SceneNameOf(s.gameType), nullptr) << "record game " << gameType;
        // Compared with the saved game instead of a fixed number, so the test holds whether or not
        // this build has game 4.
        EXPECT_EQ(ActiveScene(), AppManager::SceneNameOf(s.gameType)) << "record game " << gameType;
        EXPECT_EQ(s.level, 60);
        EXPECT_FALSE(log.Contains(engine::LogType::Error, "couldn't be loaded"));
    }
}

TEST_F(RoutingTest, TheRecordsAreReadInOneFrameAndTheMiniGameBuiltInTheNext) {
    // Two long pieces of work on a slow device, each in a frame of its own.
    Boot("Game");
    Step();
    EXPECT_EQ(ActiveScene(), "Game");
    template_::SaveData s;
    s.Load();
    // Game 0 in the store means that no visit has been chosen so far.
    EXPECT_EQ(s.gameType, 0) << "the visit is chosen in the second frame";
    Step();
    s.Load();
    ASSERT_NE(AppManager::SceneNameOf(s.gameType), nullptr);
    EXPECT_EQ(ActiveScene(), AppManager::SceneNameOf(s.gameType));
}

TEST_F(RoutingTest, MiniGameStartedDirectlyIsRecordedAsTheVisitPlayed) {
    struct Case {
        const char* what;
        template_::SaveData stored;
        // What the record should hold afterwards. The expected game is 1 in every case, because
        // that scene is the one started.
        int level, stageId;
    };
    auto record = [](int level, int gameType, int stageId, bool cleared) {
        template_::SaveData s;
        s.level = level;
        s.gameType = gameType;
        s.stageId = stageId;
        s.isCleared = cleared;
        return s;
    };
    // Game 1's table: stage 1 alone covers level 1, stage 3 alone covers 40.
    for (Case c : {Case{"fresh player", record(1, 0, 0, false), 1, 1},
                   Case{"another game's visit", record(40, 2, 7, false), 40, 3},
                   Case{"this game's visit goes on", record(40, 1, 99, false), 40, 99},
                   Case{"cleared visit raises the level", record(39, 1, 2, true), 40, 3}}) {
        ASSERT_TRUE(c.stored.Save());
        // Names the mini-game to open, so no game is drawn. That is why game 1 can follow a
        // cleared visit of game 1 here, which routing avoids when it has another candidate.
        MainScene::nextSceneName = "Game1_CatchTheLaundry";
        world.LoadScene("Main");
        Step(3);
        ASSERT_EQ(ActiveScene(), "Game1_CatchTheLaundry") << c.what;
        template_::SaveData s;
        s.Load();
        EXPECT_EQ(s.gameType, 1) << c.what;
        EXPECT_EQ(s.level, c.level) << c.what;
        // Stage 99 shows that an uncleared visit of the same game keeps its id without a new draw.
        // In the last case the clear turns level 39 into 40, whose only row is stage 3.
        EXPECT_EQ(s.stageId, c.stageId) << c.what;
        EXPECT_FALSE(s.isCleared) << c.what;
    }
}
