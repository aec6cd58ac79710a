// Mini-game 2's frame budgets: a whole mixing-phase frame with the tub full
// (390 poured drops on the starting water, physics included, headless) at
// most 2 ms, and the metaball liquid pass at 540 x 960 at most 2 ms on
// Mesa's software renderer (SDL_VIDEODRIVER=offscreen is set when missing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_system.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/metaball.h"
#include "engine/render/metaball_pass.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "game2/game2_scene.h"
#include "game2/injection_detergent_object.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;  // the headless frame

struct Game2World {
    std::filesystem::path dir;
    engine::World world;
    Game2Scene* scene = nullptr;

    Game2World() {
        engine::Log::SetConsoleEnabled(false);
        engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
        dir = std::filesystem::temp_directory_path() / "washday-bench-game2";
        std::filesystem::remove_all(dir);
        engine::SaveStore::SetDataDir(dir);
        RegisterGameScenes(world);
        MainScene::nextSceneName = "Game2_MixDetergent";
        world.LoadSceneNow("Main");
        for (int i = 0; i < 10 && !scene; ++i) {
            world.Step(FRAME);
            scene = world.FindFirst<Game2Scene>();
        }
        world.Step(FRAME);
        scene->OnClickStartScreen();
    }
    ~Game2World() {
        engine::SaveStore::SetDataDir("");
        std::filesystem::remove_all(dir);
        MainScene::nextSceneName = "Title";
    }
};

// Arg 0: frames while both detergents pour until the cap (drops falling,
// landing and mixing); arg 1: frames once the full tub has had 10 s to settle.
void BM_MixingFrame(benchmark::State& state) {
    const bool settled = state.range(0) != 0;
    double total = 0;
    long frames = 0;
    int bodies = 0, awake = 0;
    for (auto _ : state) {
        Game2World g;
        InjectionDetergentObject* pour = g.scene->injectionDetergent;
        auto& physics = g.world.GetSystem<engine::PhysicsSystem>();
        g.scene->OnDownDetergentButton(0);
        g.scene->OnDownDetergentButton(1);
        auto t0 = std::chrono::steady_clock::now();
        long n = 0;
        for (; n < 60 * 30 && !pour->IsInjectionMax(); ++n) g.world.Step(FRAME);
        auto t1 = std::chrono::steady_clock::now();
        if (settled) {
            for (int i = 0; i < 600; ++i) g.world.Step(FRAME);
            n = 120;
            t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < n; ++i) g.world.Step(FRAME);
            t1 = std::chrono::steady_clock::now();
        }
        total += std::chrono::duration<double>(t1 - t0).count();
        frames += n;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / n);
        bodies = physics.GetStats().bodies;
        awake = physics.GetStats().awakeBodies;
    }
    state.counters["frame_ms"] = total / frames * 1e3;
    state.counters["bodies"] = bodies;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_MixingFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The liquid pass: a camera looking at 500 blobs heaped like the full tub,
// drawn without the pass (arg 0) or with it, its field target at arg % of
// the screen (25 is the game's, 35 what it was before the field shrank, at
// the same look); the difference is the pass. glFinish is
// inside the timing, so the software rasteriser's work counts (run with
// LP_NUM_THREADS=0 to keep llvmpipe on this thread on a busy machine).
void BM_MetaballPass(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetFilter(engine::LogType::Warning);
    auto ctx = engine::GlContext::CreateHidden(540, 960, engine::GraphicsApi::OpenGL33);
    if (!ctx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const bool withPass = state.range(0) != 0;
    auto world = std::make_unique<engine::World>();
    world->screen.width = 540;
    world->screen.height = 960;
    world->BeginConstruction();
    auto* camObject = world->CreateGameObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 1.0f, -10};
    camObject->AddComponent<engine::Camera>();
    auto liquid = std::make_shared<engine::Material>(engine::MetaballBlobShader(), "liquid");
    liquid->SetMainColor({0.6f, 0.4f, 1.0f, 0.75f});
    if (withPass) {
        auto* pass = camObject->AddComponent<engine::MetaballPass>();
        pass->layers = {{engine::LayerMask::MIXED_DETERGENT, liquid}};
        pass->resolutionScale = static_cast<float>(state.range(0)) / 100.0f;
    }
    for (int k = 0; k < 500; ++k) {
        auto* o = world->CreateGameObject("Drop");
        o->SetLayer(engine::LayerMask::MIXED_DETERGENT);
        o->transform.localPosition = {-1.5f + (k % 12) * 0.26f, 0.13f + (k / 36) * 0.2f,
                                      -0.3f + ((k / 12) % 3) * 0.28f};
        o->AddComponent<engine::Metaball>()->radius = 0.15f;
    }
    world->EndConstruction();
    auto& renderer = world->GetSystem<engine::Renderer>();
    renderer.settings.msaaSamples = 0;
    for (int i = 0; i < 5; ++i) world->Step(FRAME);
    glFinish();
    for (auto _ : state) {
        world->Step(FRAME);
        glFinish();
    }
    world.reset();
}
BENCHMARK(BM_MetaballPass)->Arg(0)->Arg(25)->Arg(35)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A full tub over several seeds, arg = drops poured (390 is the game's cap;
// more shows how a deeper pile scales): the whole frame while pouring, the
// physics step alone 10 s after the last drop, and what the game measures
// from the same pour (counted drops, first frame at the fill line, overflow),
// which settling must leave alike.
void BM_FullTub(benchmark::State& state) {
    constexpr int SEEDS = 6;
    double pourMs = 0, stepMs = 0, counted = 0, clearFrame = 0, over = 0, bodies = 0, awake = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= SEEDS; ++seed) {
            engine::Random::Seed(seed);
            Game2World g;
            InjectionDetergentObject* pour = g.scene->injectionDetergent;
            pour->maxLiquidNum = static_cast<int>(state.range(0));
            auto& physics = g.world.GetSystem<engine::PhysicsSystem>();
            g.scene->OnDownDetergentButton(0);
            g.scene->OnDownDetergentButton(1);
            long n = 0, clearAt = -1;
            auto t0 = std::chrono::steady_clock::now();
            for (; n < 60 * 60 && !pour->IsInjectionMax(); ++n) {
                g.world.Step(FRAME);
                if (clearAt < 0 && pour->IsClearWaterLevel()) clearAt = n;
            }
            auto t1 = std::chrono::steady_clock::now();
            pourMs += std::chrono::duration<double>(t1 - t0).count() / n * 1e3;
            for (int i = 0; i < 600; ++i) g.world.Step(FRAME);
            constexpr int STEPS = 100;
            t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < STEPS; ++i) physics.FixedStep(0.02f);
            t1 = std::chrono::steady_clock::now();
            stepMs += std::chrono::duration<double>(t1 - t0).count() / STEPS * 1e3;
            for (int c : g.scene->injectionDetergentNums) counted += c;
            clearFrame += static_cast<double>(clearAt);
            over += pour->IsOverWaterLevel() ? 1 : 0;
            bodies += physics.GetStats().bodies;
            awake += physics.GetStats().awakeBodies;
        }
    }
    const double runs = static_cast<double>(state.iterations()) * SEEDS;
    state.counters["pour_frame_ms"] = pourMs / runs;
    state.counters["settled_step_ms"] = stepMs / runs;
    state.counters["counted"] = counted / runs;
    state.counters["clear_frame"] = clearFrame / runs;
    state.counters["over"] = over / runs;
    state.counters["bodies"] = bodies / runs;
    state.counters["awake"] = awake / runs;
}
BENCHMARK(BM_FullTub)->Arg(200)->Arg(390)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
