#include "debug/debug_tools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/scene_registry.h"
#include "debug/debug_fps_counter.h"
#include "support/game_fixture.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The names a release build refuses are exactly the scenes a development
// build adds: a new sandbox can't slip into the game's own registry.
TEST(DebugToolsTest, RegistersExactlyTheDeveloperScenesOnTopOfTheGames) {
    engine::World world;
    RegisterGameScenes(world);
    const std::vector<std::string> game = world.SceneNames();
    for (const std::string& name : DebugSceneNames())
        EXPECT_EQ(std::count(game.begin(), game.end(), name), 0) << name << " is a game scene";
    RegisterDebugTools(world);
    std::vector<std::string> added;
    for (const std::string& name : world.SceneNames())
        if (std::find(game.begin(), game.end(), name) == game.end()) added.push_back(name);
    EXPECT_EQ(Sorted(added), Sorted(DebugSceneNames()));
}

class DebugToolsBootTest : public GameFixture {};

TEST_F(DebugToolsBootTest, TheFrameRateButtonSitsOnTheResidentRootObject) {
    Boot("Title");
    DebugFpsCounter* fps = DebugFpsCounter::Instance();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->transform().GetParent()->gameObject().name, "GameRegistry");
}

}  // namespace
