// The routing step after a result: records, tables, choice and save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/routing/app_manager.h"
#include "core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

void BM_RoutingStep(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "washday-bench-routing";
    std::filesystem::remove_all(dir);
    engine::SaveStore::SetDataDir(dir);
    engine::World world;
    RegisterGameScenes(world);
    auto* root = world.CreateGameObject("root");
    world.DontDestroyOnLoad(root);
    AppManager* app = root->AddComponent<AppManager>();
    app->GetMasterGame1StageDataList();  // tables are parsed once and cached
    for (auto _ : state) {
        app->GameClear();
        app->GoToNextGameScene();
    }
    engine::SaveStore::SetDataDir("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RoutingStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
