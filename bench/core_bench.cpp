// Frame cost of the scene-object core, sequence resumption and headless boot.
#include <benchmark/benchmark.h>

#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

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

void BM_BootToTitle(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        engine::World world;
        RegisterGameScenes(world);
        world.LoadSceneNow("Main");
        while (world.GetActiveScene()->GetName() != "Title") world.Step(1.0 / 60);
        world.Step(1.0 / 60);  // the first frame of "Title"
    }
}
BENCHMARK(BM_BootToTitle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
