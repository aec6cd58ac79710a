// The detergent sandbox's particle fluid: one frame (a physics step, the
// separation of neighbours and the ball mesh rebuilt) with the bowl full
// (1,500 particles) should cost under 2 ms of main-thread time (1.5 ms on
// the development machine; two thirds of it is keeping the particles apart).
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/render/fluid_emitter.h"

namespace {

using namespace engine;

void BM_FluidFrame(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Random::Seed(5);
    GameObject* bowl = world.CreateGameObject("Bowl");
    bowl->transform.localPosition = {0, 0.4f, 0};
    auto* emitter = bowl->AddComponent<FluidEmitter>();
    emitter->direction = {0, 1, 0};
    emitter->particleRadius = 0.1f;
    emitter->containerRadius = 1.6f;
    emitter->containerFloor = 0.1f;
    emitter->maxParticles = static_cast<int>(state.range(0));
    emitter->emissionRate = 2000.0f;
    emitter->emissionSpeed = 3.0f;
    while (emitter->ParticleCount() < emitter->maxParticles) world.Step(0.02);
    emitter->emissionSpeed = 0.0f;
    for (int i = 0; i < 100; ++i) world.Step(0.02);  // settled into a pool
    for (auto _ : state) world.Step(0.02);
    state.counters["particles"] = emitter->ParticleCount();
}
BENCHMARK(BM_FluidFrame)->Arg(500)->Arg(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
