// The first frames of each mini-game scene, headless: the load frame (the
// scene is built, Awake runs), then Start and the hold frames before the
// player's first tap. Reports the dearest of those frames and the frame it
// was (1 = the frame after the load), and the load frame itself; a scene
// start should not stall one frame for what can wait a few.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/store/save_store.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
const char* const SCENES[] = {"Game1_CatchTheLaundry", "Game2_MixDetergent", "Game3_IronTheLaundry",
                              "Game4_ThrowHanger", "Game5_RemoveStains"};

void BM_SceneStart(benchmark::State& state) {
    const std::string scene = SCENES[state.range(0)];
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    const auto dir = std::filesystem::temp_directory_path() / "washday-bench-scene-start";
    double worst = 0, load = 0, second = 0, worstAt = 0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        engine::SaveStore::SetDataDir(dir);
        engine::Random::Seed(7 + runs);
        {
            engine::World world;
            RegisterGameScenes(world);
            MainScene::nextSceneName = scene;
            world.LoadSceneNow("Main");
            // Up to the frame that loads the mini-game.
            for (int i = 0;
                 i < 20 && !(world.GetActiveScene() && world.GetActiveScene()->GetName() == scene);
                 ++i) {
                auto t0 = std::chrono::steady_clock::now();
                world.Step(FRAME);
                load =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
            double runWorst = 0;
            int runWorstAt = 0;
            for (int i = 1; i <= 30; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                world.Step(FRAME);
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                if (i == 1) second += ms;
                if (ms > runWorst) runWorst = ms, runWorstAt = i;
            }
            worst += runWorst;
            worstAt += runWorstAt;
            state.counters["load_ms"] = load;
        }
        ++runs;
        engine::SaveStore::SetDataDir("");
        std::filesystem::remove_all(dir);
        MainScene::nextSceneName = "Title";
    }
    state.counters["next_frame_ms"] = second / runs;
    state.counters["worst_hold_ms"] = worst / runs;
    state.counters["worst_at"] = worstAt / runs;
}
BENCHMARK(BM_SceneStart)->DenseRange(0, 4)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
