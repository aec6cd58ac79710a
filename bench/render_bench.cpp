// Renderer budgets: a frame of 500 meshes and 2,000 particles should take at
// most 2 ms of the main thread's CPU time, and uploading a 64 × 64 dirty
// rectangle of a 1024 × 1024 texture at most 5 % of a full upload. Runs on
// Mesa's software renderer (SDL_VIDEODRIVER=offscreen is set when missing).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

// `gpuWork` false puts Mesa's no-op driver under the GL API (GALLIUM_NOOP):
// every GL call is made and validated, but no pixel or vertex is processed, so
// what is measured is the CPU cost a phone pays, without the software
// rasteriser doing the GPU's work on the main thread.
std::unique_ptr<GlContext> MakeContext(bool gpuWork = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (gpuWork)
        unsetenv("GALLIUM_NOOP");
    else
        setenv("GALLIUM_NOOP", "1", 1);
    auto ctx = GlContext::CreateHidden(540, 960, GraphicsApi::OpenGL33);
    unsetenv("GALLIUM_NOOP");
    return ctx;
}

void BuildScene(World& world, int meshes, int particles) {
    world.screen.width = 540;
    world.screen.height = 960;
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -30};
    std::shared_ptr<Mesh> shapes[] = {MeshPrimitives::Box(), MeshPrimitives::Sphere(0.5f, 12, 6),
                                      MeshPrimitives::Cylinder(0.4f, 1, 10),
                                      MeshPrimitives::Capsule(0.3f, 1, 8, 3),
                                      MeshPrimitives::Quad()};
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 10; ++i) {
        auto m = std::make_shared<Material>(i % 2 ? "Standard" : "Unlit/Color");
        m->SetMainColor(Color(0.1f * i, 0.5f, 1 - 0.1f * i));
        mats.push_back(m);
    }
    for (int i = 0; i < meshes; ++i) {
        auto* mr = world.CreateGameObject("Mesh")->AddComponent<MeshRenderer>();
        mr->mesh = shapes[i % 5];
        mr->sharedMaterials = {mats[(i / 5) % 10]};
        mr->transform().localPosition = {(i % 25) - 12.0f, (i / 25) - 10.0f, (i % 7) * 0.5f};
        mr->transform().SetLocalEulerAngles({i * 7.0f, i * 13.0f, 0});
    }
    const int systems = 4;
    for (int s = 0; s < systems; ++s) {
        auto* ps = ParticleSystem::AddTo(*world.CreateGameObject("Particles"));
        ps->transform().localPosition = {s * 6.0f - 9, 0, -2};
        ps->maxParticles = particles / systems;
        ps->startLifetime = 4;
        ps->rateOverTime = particles / systems / 4.0f * 1.2f;  // keeps the system full
        ps->startSpeed = {0.5f, 2};
        ps->startSize = {0.2f, 0.5f};
        ps->gravityModifier = 0.05f;
        ps->sizeOverLifetime = FloatCurve::Linear(1, 0.2f);
        ps->colorOverLifetime = Gradient::Between(Color::White(), Color::White().WithAlpha(0));
        ps->randomSeed = 1 + s;
    }
    world.EndConstruction();
    for (auto* ps : world.FindAll<ParticleSystem>()) ps->Simulate(5.0f);
}

// Main-thread CPU time of a whole frame: particles advance, every object is
// collected, culled, sorted, batched and drawn, the overlay and the present
// pass run. Arguments: meshes, particles, MSAA samples, and whether the
// software rasteriser does the GPU's work (1) or a no-op driver stands in (0).
void BM_Frame(benchmark::State& state) {
    Log::SetFilter(LogType::Warning);
    auto ctx = MakeContext(state.range(3) != 0);
    if (!ctx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto world = std::make_unique<World>();
    BuildScene(*world, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& renderer = world->GetSystem<Renderer>();
    renderer.settings.msaaSamples = static_cast<int>(state.range(2));
    for (int i = 0; i < 5; ++i) world->Step(1.0 / 60);
    for (auto _ : state) {
        world->Step(1.0 / 60);
        state.PauseTiming();
        glFinish();  // the next frame starts with an idle device, as after a swap
        state.ResumeTiming();
    }
    const auto& st = renderer.LastFrameStats();
    state.counters["draws"] = st.drawCalls;
    state.counters["instances"] = st.instances;
    state.counters["particles"] = st.particles;
    world.reset();
}
// The budget: 500 meshes and 2,000 particles in at most 2 ms.
BENCHMARK(BM_Frame)
    ->ArgNames({"meshes", "particles", "msaa", "raster"})
    ->Args({500, 2000, 4, 0})
    ->Args({500, 2000, 0, 0})
    ->Args({500, 2000, 4, 1})
    ->Args({500, 0, 0, 1})
    ->Args({0, 2000, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The same frame's engine work alone (what a headless run spends on it).
void BM_FrameHeadless(benchmark::State& state) {
    auto world = std::make_unique<World>();
    BuildScene(*world, 500, 2000);
    for (auto _ : state) world->Step(1.0 / 60);
    world.reset();
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond);

void Upload(benchmark::State& state, bool dirtyOnly) {
    auto ctx = MakeContext();
    if (!ctx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto tex = std::make_shared<Texture2D>(1024, 1024);
    tex->PrepareGpu();
    glFinish();
    int k = 0;
    for (auto _ : state) {
        int x = (k * 64) % 960, y = (k * 128) % 960;
        ++k;
        Image& img = dirtyOnly ? tex->EditImage({x, y, 64, 64}) : tex->EditImage();
        img.At(x, y).r = static_cast<uint8_t>(k);
        tex->PrepareGpu();
        glFinish();
    }
    state.counters["bytes"] = static_cast<double>(tex->LastUploadBytes());
    tex.reset();
}
void BM_UploadFull1024(benchmark::State& state) {
    Upload(state, false);
}
void BM_UploadDirty64Of1024(benchmark::State& state) {
    Upload(state, true);
}
BENCHMARK(BM_UploadFull1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadDirty64Of1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
