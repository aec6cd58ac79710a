// Frame cost of the scene-object core, sequence resumption and headless boot.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameWith10kObjects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("o")->AddComponent<Spinner>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith10kObjects)->Unit(benchmark::kMillisecond);

engine::Sequence WaitForever() {
    for (;;) co_await engine::NextFrame();
}

void BM_Resume10kSequences(benchmark::State& state) {
    engine::World world;
    auto* owner = world.CreateGameObject("owner")->AddComponent<Spinner>();
    for (int i = 0; i < 10000; ++i) owner->StartSequence(WaitForever());
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_Resume10kSequences)->Unit(benchmark::kMillisecond);

// Boot to the first frame of "Title". The first run in the process is the cold
// boot a player has (only the files are in the operating system's cache):
// target at most 20 ms. Later runs show what a boot costs with every asset
// already loaded and kept.
void BM_BootToTitle(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / "washday-bench-boot";
    engine::SaveStore::SetDataDir(dir);
    for (auto _ : state) {
        engine::World world;
        RegisterGameScenes(world);
        world.LoadSceneNow("Main");
        while (world.GetActiveScene()->GetName() != "Title") world.Step(1.0 / 60);
        world.Step(1.0 / 60);  // the first frame of "Title"
    }
    engine::SaveStore::SetDataDir("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToTitle)
    ->Name("BM_BootToTitle/cold")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToTitle)->Name("BM_BootToTitle/warm")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
