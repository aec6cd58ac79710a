// Animation and tween budgets: one frame of 200 animated characters (a body
// and two limbs each) should advance in well under 0.5 ms of main-thread time,
// and 1,000 running tweens in under 0.2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace engine;

// Builds the controller once for a benchmark run. Both states play the same clip, so the curve
// work per character does not depend on which state is current.
std::shared_ptr<AnimatorController> CharacterController() {
    auto wave = std::make_shared<AnimationClip>("Wait", 1.0f, true);
    wave->AddCurve("", CurveProperty::LocalScale,
                   {{0.0f, {1, 1, 1}}, {0.5f, {1.05f, 0.95f, 1}}, {1.0f, {1, 1, 1}}});
    // Each curve ends on the value it starts with, so repeating the one-second clip causes no
    // jump; the arms swing to 40 and -40 degrees at 0.5 s.
    wave->AddCurve("ArmL", CurveProperty::LocalEulerAngles,
                   {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 40}}, {1.0f, {0, 0, 0}}});
    wave->AddCurve("ArmR", CurveProperty::LocalEulerAngles,
                   {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, -40}}, {1.0f, {0, 0, 0}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("isMoving");
    controller->AddState("Wait", wave);
    controller->AddState("Move", wave);
    controller->AddTransition("Wait", "Move", {{"isMoving", true}});
    return controller;
}

void BM_AnimatorsAdvance(benchmark::State& state) {
    World world;
    auto controller = CharacterController();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* body = world.CreateGameObject("Character");
        // The limb names must match the curve names in CharacterController, or the arm curves have
        // no object to move.
        world.CreateGameObject("ArmL", &body->transform);
        world.CreateGameObject("ArmR", &body->transform);
        body->AddComponent<Animator>()->SetController(controller);
    }
    auto& system = world.GetSystem<AnimationSystem>();
    // Steps the animation system directly instead of the whole world, which keeps other systems
    // out of the timing.
    for (auto _ : state) system.LateUpdate(1.0f / 60.0f);
    // Counts characters, not frames: 1,000 iterations with 200 characters report 200,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsAdvance)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TweensStep(benchmark::State& state) {
    World world;
    GameObject* icon = world.CreateGameObject("Icon");
    // The tween callbacks hold this by reference, so it must stay in scope for as long as the
    // system steps them.
    float sink = 0;
    // At 1/60 s a step, a one-second tween would finish after about 60 iterations; looping keeps
    // the full load running however many iterations are timed.
    for (int i = 0; i < state.range(0); ++i)
        Tween::Float(icon, 0.0f, 1.0f, 1.0f, Ease::OutQuad, [&sink](float v) {
            sink += v;
        }).SetLoops(-1, LoopType::Yoyo);
    auto& system = world.GetSystem<TweenSystem>();
    for (auto _ : state) system.LateUpdate(1.0f / 60.0f);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
