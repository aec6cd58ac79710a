// Physics costs of the detergent tub (hundreds of small particles) and of the
// paint ray against a garment mesh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr float STEP = 0.02f;
constexpr float RADIUS = 0.1f;

// A static tub: floor and four walls around an inner square of `inner` metres.
void MakeTub(World& w, float inner) {
    auto wall = [&](const glm::vec3& at, const glm::vec3& size) {
        auto* o = w.CreateGameObject("Tub");
        o->transform.localPosition = at;
        o->AddComponent<BoxCollider>()->size = size;
    };
    float h = 1.0f, t = 0.2f;
    wall({0, -t / 2, 0}, {inner + 2 * t, t, inner + 2 * t});
    wall({-(inner + t) / 2, h / 2, 0}, {t, h, inner});
    wall({(inner + t) / 2, h / 2, 0}, {t, h, inner});
    wall({0, h / 2, -(inner + t) / 2}, {inner + 2 * t, h, t});
    wall({0, h / 2, (inner + t) / 2}, {inner + 2 * t, h, t});
}

Rigidbody* MakeParticle(World& w, const glm::vec3& at, float sleepThreshold) {
    auto* o = w.CreateGameObject("Particle");
    o->SetLayer(LayerMask::DETERGENT1);
    o->transform.localPosition = at;
    o->AddComponent<SphereCollider>()->radius = RADIUS;
    auto* r = o->AddComponent<Rigidbody>();
    r->sleepThreshold = sleepThreshold;
    return r;
}

// 400 particles lying side by side in one layer on the floor, kept awake: the
// cost of a resting layer that never gets to sleep.
void BM_RestingLayerAwake(benchmark::State& state) {
    Physics::solverIterations = static_cast<int>(state.range(0));
    World w;
    MakeTub(w, 20 * 2 * RADIUS + 0.02f);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            MakeParticle(w, {(i - 9.5f) * 2 * RADIUS, RADIUS, (j - 9.5f) * 2 * RADIUS}, 0.0f);
    auto& physics = w.GetSystem<PhysicsSystem>();
    for (int i = 0; i < 100; ++i) physics.FixedStep(STEP);
    for (auto _ : state) physics.FixedStep(STEP);
    auto stats = physics.GetStats();
    state.counters["awake"] = stats.awakeBodies;
    state.counters["pairs"] = stats.contactPairs;
    Physics::solverIterations = 6;
}
BENCHMARK(BM_RestingLayerAwake)->Arg(10)->Arg(6)->Arg(4)->Unit(benchmark::kMillisecond);

// 400 particles dropped into a tub: with `pile`, a 2 m tub where they pile
// up about five layers deep, else a tub whose floor holds them in one layer.
// Reports the mean step over the first three seconds (falling, landing,
// settling), the step `quietSteps` later, and how many were still awake then.
void MeasureSettling(benchmark::State& state, bool pile, int quietSteps, float sleepThreshold) {
    const int busySteps = 150;
    double busy = 0, later = 0;
    int awake = 0, runs = 0;
    for (auto _ : state) {
        World w;
        MakeTub(w, pile ? 2.0f : 20 * 2 * RADIUS + 0.03f);
        for (int k = 0; k < 400; ++k) {
            glm::vec3 at;
            if (pile) {
                int i = k % 9, j = (k / 9) % 9, layer = k / 81;
                // Every other layer shifted so that they do not stack in columns.
                float shift = (layer % 2) * RADIUS;
                at = {(i - 4) * 0.21f + shift, 0.3f + layer * 0.25f,
                      (j - 4) * 0.21f + shift * 0.5f};
            } else {
                int i = k % 20, j = k / 20;
                at = {(i - 9.5f) * 0.2015f, 0.15f + ((i + j) % 3) * 0.05f, (j - 9.5f) * 0.2015f};
            }
            MakeParticle(w, at, sleepThreshold);
        }
        auto& physics = w.GetSystem<PhysicsSystem>();
        physics.SyncTransforms();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < busySteps; ++i) physics.FixedStep(STEP);
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < quietSteps; ++i) physics.FixedStep(STEP);
        auto t2 = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) physics.FixedStep(STEP);
        auto t3 = std::chrono::steady_clock::now();
        double busyStep = std::chrono::duration<double>(t1 - t0).count() / busySteps;
        busy += busyStep;
        later += std::chrono::duration<double>(t3 - t2).count() / 50;
        awake = physics.GetStats().awakeBodies;
        ++runs;
        state.SetIterationTime(busyStep);
    }
    const std::string after =
        std::to_string(static_cast<int>((busySteps + quietSteps) * STEP + 0.5f)) + "s";
    state.counters["busy_ms"] = busy / runs * 1e3;
    state.counters["after_" + after + "_ms"] = later / runs * 1e3;
    state.counters["awake_after_" + after] = awake;
}

// Arg 0: one layer on the floor; arg 1: piled five deep.
void BM_TubSettling(benchmark::State& state) {
    MeasureSettling(state, state.range(0) != 0, 500, 0.1f);
}
BENCHMARK(BM_TubSettling)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same pile of 400 spheres five deep under each solver setting, side by
// side in one run. Arg:
//   0 Bullet's own defaults (stiff contacts, fixed order, 6 passes)
//   1 soft contacts: the engine's defaults
//   2 shuffled order only              3 soft contacts + shuffled order
//   4 1 + friction direction caching   5 1 + every overlap split
//   6 1 with 4 passes                  7 1 with 10 passes
// (The multithreaded world is not among them: Debian's Bullet is built
// without threads, btCreateDefaultTaskScheduler() gives none.)
void BM_PileSolverSettings(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    const float softness = Physics::contactSoftness;
    Physics::contactSoftness = variant == 0 || variant == 2 ? 0.0f : softness;
    Physics::randomizeSolverOrder = variant == 2 || variant == 3;
    Physics::frictionCaching = variant == 4;
    Physics::splitImpulse = variant == 5;
    Physics::solverIterations = variant == 6 ? 4 : variant == 7 ? 10 : 6;
    MeasureSettling(state, true, 1000, 0.1f);
    Physics::contactSoftness = softness;
    Physics::randomizeSolverOrder = false;
    Physics::frictionCaching = false;
    Physics::splitImpulse = false;
    Physics::solverIterations = 6;
}
BENCHMARK(BM_PileSolverSettings)
    ->DenseRange(0, 7)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A garment of 2,000 triangles (a wavy 50 x 20 grid) with texture
// coordinates on an ironing board, and 1,000 paint rays cast straight down
// onto it.
CollisionMesh Garment() {
    const int nx = 50, nz = 20;
    CollisionMesh m;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            float u = static_cast<float>(i) / nx, v = static_cast<float>(j) / nz;
            m.positions.push_back({(u - 0.5f) * 2.5f,
                                   0.05f * std::sin(u * 12.0f) * std::cos(v * 9.0f),
                                   (v - 0.5f) * 1.0f});
            m.uvs.push_back({u, v});
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            uint32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

void BM_RaycastGarment(benchmark::State& state) {
    Physics::autoSyncTransforms = state.range(0) != 0;
    const bool withPile = state.range(1) != 0;
    World w;
    auto* cloth = w.CreateGameObject("Cloth");
    cloth->SetLayer(LayerMask::GARMENT);
    cloth->AddComponent<MeshCollider>()->SetMesh(Garment());
    // The ironing board under the garment: every ray passes it too.
    auto* board = w.CreateGameObject("Board");
    board->transform.localPosition = {0, -0.3f, 0};
    board->AddComponent<BoxCollider>()->size = {3, 0.4f, 1.5f};
    if (withPile) {
        // The tub's particles elsewhere in the scene, for the cost of syncing.
        for (int k = 0; k < 400; ++k)
            MakeParticle(w, {10.0f + (k % 20) * 0.2f, 0.1f, (k / 20) * 0.2f}, 0.1f);
    }
    auto& physics = w.GetSystem<PhysicsSystem>();
    physics.SyncTransforms();
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    glm::vec3 origins[1000];
    for (auto& o : origins) o = {(next() - 0.5f) * 2.4f, 1.0f, (next() - 0.5f) * 0.96f};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (const glm::vec3& o : origins) hits += Physics::Raycast(o, {0, -1, 0}, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hits"] = hits;
    Physics::autoSyncTransforms = true;
}
// Args: auto-sync of transforms before each ray, 400 other bodies present.
BENCHMARK(BM_RaycastGarment)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
