// Pointer storms: random taps, drags, a second finger going down while the
// first is held, and two taps in one frame, thrown at every mini-game from its
// start view to its result and on into the next visits, headless with a fixed
// seed. Nothing may crash, each scene's status only moves forward, and the
// level rule holds: a level moves by at most one per visit, never below 1,
// never above 999.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "core/records/save_data.h"
#include "game1/game1_scene.h"
#include "game2/game2_scene.h"
#include "game3/game3_scene.h"
#include "game4/game4_scene.h"
#include "game5/game5_scene.h"
#include "support/game_fixture.h"

namespace {

// How a storm reads a mini-game scene's status; -1 when the scene isn't active.
using StatusReader = std::function<int(engine::World&)>;

template <class Scene>
StatusReader StatusOf() {
    return [](engine::World& world) {
        const Scene* scene = world.FindFirst<Scene>();
        return scene ? static_cast<int>(scene->currentStatus) : -1;
    };
}

// Eases a scene so that random pointers can reach its clear (null: as built).
using Easing = std::function<void(engine::World&)>;

struct StormScene {
    const char* name;
    const char* scene;
    int gameType;
    StatusReader status;
    Easing ease;
    // Whether random pointers reach the result; pouring to the fill line or
    // scrubbing 95 % clean takes aim, so those storms stay in play (their
    // visit tests play them through).
    bool reachesResult = true;
};

void PrintTo(const StormScene& storm, std::ostream* out) {
    *out << storm.name;
}

// Every mini-game on this branch; a new one joins with one line.
const std::vector<StormScene>& StormScenes() {
    static const std::vector<StormScene> scenes = {
        // Random drags catch a garment now and then, seldom four in a storm.
        {"Game1", "Game1_CatchTheLaundry", 1, StatusOf<Game1Scene>(),
         [](engine::World& world) {
             if (Game1Scene* scene = world.FindFirst<Game1Scene>()) scene->clearNum = 2;
         }},
        {"Game2", "Game2_MixDetergent", 2, StatusOf<Game2Scene>(), nullptr, false},
        {"Game3", "Game3_IronTheLaundry", 3, StatusOf<Game3Scene>(), nullptr},
        {"Game4", "Game4_ThrowHanger", 4, StatusOf<Game4Scene>(), nullptr},
        {"Game5", "Game5_RemoveStains", 5, StatusOf<Game5Scene>(), nullptr, false},
    };
    return scenes;
}

const StatusReader* ReaderFor(const std::string& scene) {
    for (const StormScene& s : StormScenes())
        if (scene == s.scene) return &s.status;
    return nullptr;
}

class PointerStormTest : public GameFixture, public ::testing::WithParamInterface<StormScene> {
  protected:
    std::mt19937 random{20261224};

    glm::vec2 AnyPoint() {
        std::uniform_real_distribution<float> x(0, 540), y(0, 960);
        return {x(random), y(random)};
    }
    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    // One gesture of the storm; steps the frames it takes.
    void Gesture() {
        switch (Draw(5)) {
            case 0:
                Tap(AnyPoint());
                break;
            case 1:
                Drag(AnyPoint(), AnyPoint(), 1 + Draw(20));
                break;
            case 2: {  // a second finger lands and lifts while the first is held
                const glm::vec2 first = AnyPoint(), second = AnyPoint();
                engine::ScriptedPointer::Press(first);
                Step(1 + Draw(5));
                engine::ScriptedPointer::Press(second);
                Step();
                engine::ScriptedPointer::Release(second);
                Step(Draw(3));
                engine::ScriptedPointer::Release(first);
                Step();
                break;
            }
            case 3: {  // two taps in the same frame
                const glm::vec2 a = AnyPoint(), b = AnyPoint();
                engine::ScriptedPointer::Press(a);
                engine::ScriptedPointer::Release(a);
                engine::ScriptedPointer::Press(b);
                engine::ScriptedPointer::Release(b);
                Step();
                break;
            }
            default:
                Step(1 + Draw(40));  // a pause: timers run, the game moves on
        }
    }
};

TEST_P(PointerStormTest, NothingBreaksAndTheLevelRuleHolds) {
    const StormScene& storm = GetParam();
    {
        template_::SaveData record;
        record.level = 998;  // near the top: the storm must not push it past 999
        record.gameType = storm.gameType;
        record.stageId = 1;
        ASSERT_TRUE(record.Save());
    }
    Boot(storm.scene);

    std::set<int> statusesSeen;
    int visits = 0, lastLevel = 998, lastStatus = -1;
    std::string lastScene = storm.scene;
    size_t scenesBefore = loadedScenes.size();
    for (int gesture = 0; gesture < 600 && visits < 3; ++gesture) {
        if (storm.ease && ActiveScene() == storm.scene) storm.ease(world);
        Gesture();
        const std::string scene = ActiveScene();
        if (loadedScenes.size() != scenesBefore) {
            // A new scene: a new visit begins once the routing scene has run.
            scenesBefore = loadedScenes.size();
            if (ReaderFor(scene)) {
                ++visits;
                template_::SaveData stored;
                stored.Load();
                EXPECT_GE(stored.level, lastLevel) << "visit " << visits;
                EXPECT_LE(stored.level, lastLevel + 1) << "visit " << visits;
                EXPECT_GE(stored.level, 1);
                EXPECT_LE(stored.level, 999);
                lastLevel = stored.level;
                lastStatus = -1;
            }
            lastScene = scene;
        }
        if (const StatusReader* read = ReaderFor(scene)) {
            const int status = (*read)(world);
            EXPECT_GE(status, lastStatus) << scene << " went back a status";
            lastStatus = status;
            if (scene == storm.scene) statusesSeen.insert(status);
        }
    }
    if (!storm.reachesResult) {
        EXPECT_GE(statusesSeen.size(), 2u) << storm.name << " never left its start view";
        return;
    }
    // The storm went through every status of its own scene: start, play, clear, result.
    EXPECT_GE(statusesSeen.size(), 4u) << storm.name;
    EXPECT_GE(visits, 1) << storm.name << " never reached its result and the next visit";
}

INSTANTIATE_TEST_SUITE_P(EveryMiniGame, PointerStormTest, ::testing::ValuesIn(StormScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
