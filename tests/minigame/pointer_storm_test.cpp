// Pointer storms: random taps, drags, a second finger going down while the
// first is held, and two taps in one frame, thrown at every mini-game from its
// start view to its result and on into the next visits, headless, the gestures
// and the games' own draws from one seed. Whatever the seed, nothing may
// crash, each scene's status only moves forward from frame to frame, a visit
// ends only from its status after play (the clear or the result) and only
// after its play, and the level rule holds: a level moves by at most one per
// visit, never below 1, never above 999. With the built-in seed and length
// every storm also gets past its start view, and those of the games random
// pointers can finish reach the next visit.
//
// A longer or different storm runs outside ./test with
//   WASHDAY_STORM_SEED=n       the seed the gestures are drawn from (20261224)
//   WASHDAY_STORM_GESTURES=n   gestures per storm at most (600)
//   WASHDAY_STORM_VISITS=n     visits after which a storm ends (3)
// e.g. WASHDAY_STORM_SEED=7 WASHDAY_STORM_GESTURES=5000 WASHDAY_STORM_VISITS=20 \
//      build/asan/tests/game_tests --gtest_filter='*PointerStorm*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>

#include "core/records/save_data.h"
#include "engine/random/random.h"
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
    int playStatus;  // the first status of play
    int endStatus;   // after play (the clear or the result): the only way out of a visit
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
        {"Game1", "Game1_CatchTheLaundry", 1, StatusOf<Game1Scene>(), 2, 3,
         [](engine::World& world) {
             if (Game1Scene* scene = world.FindFirst<Game1Scene>()) scene->clearNum = 2;
         }},
        {"Game2", "Game2_MixDetergent", 2, StatusOf<Game2Scene>(), 2, 4, nullptr, false},
        {"Game3", "Game3_IronTheLaundry", 3, StatusOf<Game3Scene>(), 2, 3, nullptr},
        {"Game4", "Game4_ThrowHanger", 4, StatusOf<Game4Scene>(), 2, 3, nullptr},
        {"Game5", "Game5_RemoveStains", 5, StatusOf<Game5Scene>(), 2, 3, nullptr, false},
    };
    return scenes;
}

const StormScene* StormFor(const std::string& scene) {
    for (const StormScene& s : StormScenes())
        if (scene == s.scene) return &s;
    return nullptr;
}

// A whole number from the environment, or `otherwise`.
int FromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : otherwise;
}

constexpr int BUILT_IN_SEED = 20261224, BUILT_IN_GESTURES = 600, BUILT_IN_VISITS = 3;

// Runs `onFrame` at the end of every frame, in whatever scene.
class FrameWatch : public engine::Component {
  public:
    std::function<void()> onFrame;
    void LateUpdate() override {
        if (onFrame) onFrame();
    }
};

class PointerStormTest : public GameFixture, public ::testing::WithParamInterface<StormScene> {
  protected:
    const int seed = FromEnvironment("WASHDAY_STORM_SEED", BUILT_IN_SEED);
    const int gestures = FromEnvironment("WASHDAY_STORM_GESTURES", BUILT_IN_GESTURES);
    const int visitLimit = FromEnvironment("WASHDAY_STORM_VISITS", BUILT_IN_VISITS);
    std::mt19937 random{static_cast<std::mt19937::result_type>(seed)};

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
    SCOPED_TRACE("WASHDAY_STORM_SEED=" + std::to_string(seed));
    engine::Random::Seed(static_cast<uint64_t>(seed));  // the games' own draws too
    {
        SaveVisit(storm.gameType, 998, 1);  // near the top: the storm must not push it past 999
    }
    Boot(storm.scene);

    // Checked at the end of every frame, so no status is missed however short.
    std::set<int> statusesSeen;  // of the storm's own scene
    int visits = 0, lastLevel = 998;
    const StormScene* playing = StormFor(storm.scene);  // the visit's mini-game, or none
    int lastStatus = playing->status(world);
    bool played = false;
    size_t scenesBefore = loadedScenes.size();
    engine::GameObject* watchObject = world.CreateGameObject("StormWatch");
    world.DontDestroyOnLoad(watchObject);
    watchObject->AddComponent<FrameWatch>()->onFrame = [&] {
        const std::string scene = ActiveScene();
        if (loadedScenes.size() != scenesBefore) {
            scenesBefore = loadedScenes.size();
            if (playing) {
                // A visit ends only from its end status, after its play.
                EXPECT_EQ(lastStatus, playing->endStatus) << playing->name << " left early";
                EXPECT_TRUE(played) << playing->name << " left without play";
            }
            playing = StormFor(scene);
            if (playing) {
                // A new visit begins once the routing scene has run.
                ++visits;
                template_::SaveData stored;
                stored.Load();
                EXPECT_GE(stored.level, lastLevel) << "visit " << visits;
                EXPECT_LE(stored.level, lastLevel + 1) << "visit " << visits;
                EXPECT_GE(stored.level, 1);
                EXPECT_LE(stored.level, 999);
                lastLevel = stored.level;
                lastStatus = -1;
                played = false;
            }
        }
        if (!playing) return;
        const int status = playing->status(world);
        EXPECT_GE(status, lastStatus) << scene << " went back a status";
        EXPECT_LE(status, playing->endStatus) << scene;
        played = played || status >= playing->playStatus;
        lastStatus = status;
        if (scene == storm.scene) statusesSeen.insert(status);
    };
    for (int gesture = 0; gesture < gestures && visits < visitLimit; ++gesture) {
        if (storm.ease && ActiveScene() == storm.scene) storm.ease(world);
        Gesture();
    }
    watchObject->GetComponent<FrameWatch>()->onFrame = nullptr;

    // How far the storm got depends on its seed and length; the built-in one
    // gets this far.
    if (seed != BUILT_IN_SEED || gestures < BUILT_IN_GESTURES) return;
    EXPECT_TRUE(statusesSeen.count(storm.playStatus)) << storm.name << " never left its start view";
    if (!storm.reachesResult) return;
    EXPECT_TRUE(statusesSeen.count(storm.endStatus)) << storm.name << " never reached its result";
    EXPECT_GE(visits, 1) << storm.name << " never moved on to the next visit";
}

INSTANTIATE_TEST_SUITE_P(EveryMiniGame, PointerStormTest, ::testing::ValuesIn(StormScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
