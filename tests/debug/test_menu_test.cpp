#include "debug/test_menu.h"

#include <gtest/gtest.h>

#include "core/records/save_data.h"
#include "core/routing/app_manager.h"
#include "debug/debug_ui.h"
#include "debug_scene_support.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "minigame/stage_colors.h"
#include "support/case_name.h"

namespace {

class TestMenuTest : public DebugSceneFixture {
  protected:
    void SetUp() override {
        DebugSceneFixture::SetUp();
        engine::Random::Seed(19);
    }
    void TearDown() override {
        StageColors::StageColorType = 1;  // process-wide: back to the game's own set
        DebugSceneFixture::TearDown();
    }
    // A scene whose one mesh wears colour set 0 or 1, as the mini-games' scenes do.
    void RegisterColourProbe() {
        world.RegisterScene("ColourProbe", [this](engine::Scene&) {
            engine::GameObject* o = engine::CreateGameObject("Tub");
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::MeshPrimitives::Box();
            r->SetSharedMaterial(scene);
            auto* colors = o->AddComponent<StageColors>();
            colors->rendererList = {r};
            colors->stageColorList = {StageColors::StageColor{{set0}},
                                      StageColors::StageColor{{set1}}};
            probe = r;
        });
    }
    engine::Material* ProbeMaterial() { return probe->GetSharedMaterial().get(); }

    std::shared_ptr<engine::Material> scene =
        std::make_shared<engine::Material>("Standard", "scene");
    std::shared_ptr<engine::Material> set0 = std::make_shared<engine::Material>("Standard", "set0");
    std::shared_ptr<engine::Material> set1 = std::make_shared<engine::Material>("Standard", "set1");
    engine::MeshRenderer* probe = nullptr;
};

TEST_F(TestMenuTest, StageColourEntriesChooseTheSetOfLaterScenes) {
    RegisterColourProbe();
    Open("TestMenu");
    EXPECT_EQ(Menu()->statusText->text, "Stage colours: set 1");
    TapEntry("StageColor0");
    EXPECT_EQ(ActiveScene(), "TestMenu");  // a command stays in the menu
    EXPECT_EQ(StageColors::StageColorType, 0);
    EXPECT_EQ(Menu()->statusText->text, "Stage colours: set 0 from the next scene on");
    world.LoadScene("ColourProbe");
    Step(2);
    EXPECT_EQ(ProbeMaterial(), set0.get());

    world.LoadScene("TestMenu");
    Step(2);
    TapEntry("StageColor1");
    world.LoadScene("ColourProbe");
    Step(2);
    EXPECT_EQ(ProbeMaterial(), set1.get());
}

struct BadColourCase {
    const char* name;
    const char* entry;
    friend void PrintTo(const BadColourCase& c, std::ostream* os) { *os << c.name; }
};

class BadColourEntryTest : public TestMenuTest,
                           public ::testing::WithParamInterface<BadColourCase> {};

TEST_P(BadColourEntryTest, LogsAnErrorAndStaysInTheMenu) {
    Open("TestMenu");
    TestMenuScene* menu = Menu();
    menu->testMenuList.push_back({"Broken", GetParam().entry});
    StageColors::StageColorType = 1;
    menu->OnClickMenuButton(static_cast<int>(menu->testMenuList.size()) - 1);
    Step(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, GetParam().entry));
    EXPECT_EQ(StageColors::StageColorType, 1);
    EXPECT_EQ(ActiveScene(), "TestMenu");
}

INSTANTIATE_TEST_SUITE_P(Entries, BadColourEntryTest,
                         ::testing::Values(BadColourCase{"NoNumber", "StageColor"},
                                           BadColourCase{"Word", "StageColorRed"},
                                           BadColourCase{"TrailingText", "StageColor1b"},
                                           BadColourCase{"Spaced", "StageColor 1"}),
                         CaseName());

TEST_F(TestMenuTest, ResetSaveDataThenGameStartsANewPlayerAtLevelOne) {
    template_::SaveData stored;
    stored.level = 37;
    stored.gameType = 3;  // an unfinished visit of game 3 that routing would replay
    stored.stageId = 2;
    stored.Save();

    Open("TestMenu");
    TapEntry("Reset SaveData");
    EXPECT_EQ(ActiveScene(), "TestMenu");
    TapEntry("Game");
    StepUntilSceneIsNot("TestMenu");
    StepUntilSceneIsNot("Game");
    EXPECT_NE(AppManager::GameTypeOfScene(ActiveScene()), 0) << ActiveScene();
    template_::SaveData now;
    now.Load();
    EXPECT_EQ(now.level, 1);
    EXPECT_FALSE(now.isCleared);
}

TEST_F(TestMenuTest, AnEntryWhoseSceneIsMissingIsGreyedAndDoesNothing) {
    world.RegisterScene("MenuProbe", [](engine::Scene&) {
        debug_ui::BuildMenuScene("PROBE", {{"Missing", "NoSuchScene"}, {"Title", "Title"}}, false);
    });
    Open("MenuProbe");
    TestMenuButton* missing = Entry("NoSuchScene");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->button->IsInteractable());
    EXPECT_NE(missing->buttonLabel->text.find("not built"), std::string::npos);
    EXPECT_TRUE(Entry("Title")->button->IsInteractable());

    TapEntry("NoSuchScene");
    Step(3);
    EXPECT_EQ(ActiveScene(), "MenuProbe");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);

    TapEntry("Title");
    StepUntilSceneIsNot("MenuProbe");
    EXPECT_EQ(ActiveScene(), "Title");
}

TEST_F(TestMenuTest, SelectGameListsTheFiveMiniGamesAndLeadsBackToTheMenu) {
    Open("SelectGame");
    const std::vector<TestMenuData>& list = Menu()->testMenuList;
    ASSERT_EQ(list.size(), 5u);
    for (int g = 1; g <= 5; ++g) {
        EXPECT_EQ(list[static_cast<size_t>(g - 1)].SceneName, AppManager::SceneNameOf(g));
        EXPECT_EQ(Entry(AppManager::SceneNameOf(g))->button->IsInteractable(),
                  world.HasScene(AppManager::SceneNameOf(g)));
    }
    TapEntry("Game1_CatchTheLaundry");
    StepUntilSceneIsNot("SelectGame");
    EXPECT_EQ(ActiveScene(), "Game1_CatchTheLaundry");
    // Opened from the picker, the visit is a real one of the stored level.
    template_::SaveData now;
    now.Load();
    EXPECT_EQ(now.gameType, 1);
    EXPECT_NE(now.stageId, 0);

    world.LoadScene("SelectGame");
    Step(2);
    ASSERT_NE(world.FindFirst<ReturnTestMenuButton>(), nullptr);
    TapObject(world.FindFirst<ReturnTestMenuButton>()->gameObject());
    StepUntilSceneIsNot("SelectGame");
    EXPECT_EQ(ActiveScene(), "TestMenu");
}

// Every entry of the menu: a command stays, a scene opens and the way back
// (its "Menu" button, or the menu loaded again for the game's own scenes)
// returns; an entry this build lacks does nothing.
TEST_F(TestMenuTest, EveryEntryOpensAndComesBack) {
    Open("TestMenu");
    const std::vector<TestMenuData> entries = Menu()->testMenuList;
    for (const TestMenuData& entry : entries) {
        SCOPED_TRACE(entry.SceneName);
        loadedScenes.clear();
        TapEntry(entry.SceneName);
        if (!TestMenuScene::IsAvailable(entry) ||
            entry.SceneName == TestMenuScene::RESET_SAVE_DATA ||
            entry.SceneName.starts_with(TestMenuScene::STAGE_COLOR)) {
            Step(3);
            EXPECT_EQ(ActiveScene(), "TestMenu");
            continue;
        }
        StepUntilSceneIsNot("TestMenu");
        ASSERT_FALSE(loadedScenes.empty());
        EXPECT_EQ(loadedScenes.front(), entry.SceneName);
        if (entry.SceneName == "Game") StepUntilSceneIsNot("Game");
        Step(5);
        if (auto* back = world.FindFirst<ReturnTestMenuButton>()) {
            TapObject(back->gameObject());
            StepUntilSceneIsNot(ActiveScene());
        } else {
            world.LoadScene("TestMenu");
            Step(2);
        }
        ASSERT_EQ(ActiveScene(), "TestMenu");
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
