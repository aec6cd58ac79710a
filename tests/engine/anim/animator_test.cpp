/*
 * Exercises animation playback by stepping a world in fixed frames and comparing state info and
 * object poses with values worked out by hand. The fixture builds a small state graph on a
 * character whose child "Body" the clips move, and most of the animator tests use it. After a
 * state is entered, the first pass shows its start pose without advancing, which is why several
 * step counts are written as 1 + n. Separate tests cover name hashes, curve interpolation, clip
 * length and the ready-made clips.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_presets.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::CurveProperty;
using engine::Interpolation;
using engine::Vector3Key;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Raises the target at 2 units a second whatever the clip's length, so a height can be read as a
// time: y 0.5 means 0.25 s into the clip.
std::shared_ptr<AnimationClip> RiseClip(const char* name, float seconds, bool loop,
                                        const char* path = "Body") {
    auto clip = std::make_shared<AnimationClip>(name, seconds, loop);
    clip->AddCurve(path, CurveProperty::LocalPosition,
                   {{0.0f, {0, 0, 0}}, {seconds, {0, 2 * seconds, 0}}}, Interpolation::Linear);
    return clip;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = world.CreateGameObject("Character");
        // The name matters: the curves address their target by the path "Body" below the object
        // that carries the Animator.
        body = world.CreateGameObject("Body", &root->transform);
        controller = std::make_shared<AnimatorController>();
        controller->AddBool("isIronMove");
        // The first state added is the one the animator starts in, so moving this line changes the
        // starting point of nearly every test.
        controller->AddState("Wait", RiseClip("Wait", 0.5f, true));
        controller->AddState("Throw", RiseClip("Throw", 1.0f, false));
        // A state without a clip. It has length 0 and writes no pose, so the last pose of "Throw"
        // remains visible.
        controller->AddState("ThrowEnd", nullptr);
        // The last argument is in normalized time: 1.0 leaves "Throw" when its clip has been
        // played through once.
        controller->AddExitTransition("Throw", "ThrowEnd", 1.0f);
        controller->AddState("Move", RiseClip("Move", 0.5f, true));
        controller->AddTransition("Wait", "Move", {{"isIronMove", true}});
        controller->AddTransition("Move", "Wait", {{"isIronMove", false}});
        animator = root->AddComponent<Animator>();
        animator->SetController(controller);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    engine::AnimatorStateInfo Info(int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer);
    }
    float BodyY() const { return body->transform.localPosition.y; }

    engine::World world;
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST(AnimatorHashTest, StateNameHashIsStableFnv1aOfShortAndFullNames) {
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(0x811C9DC5u));
    // The expected values are 32-bit unsigned numbers with the top bit set, so the cast to int
    // makes them negative. Code that stores or compares hashes must keep them as int.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Close"));
    // One side is put together at run time, so the hash must depend on the characters and not on
    // the address of a literal.
    EXPECT_EQ(Animator::StringToHash("Open"), Animator::StringToHash(std::string("Op") + "en"));
}

TEST_F(AnimatorTest, StartsInTheDefaultStateWithLayerQualifiedFullPathHash) {
    const auto info = Info();
    // The short hash covers the bare state name, the full one the layer name, a dot and the state
    // name. IsName accepts either form.
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Wait"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Wait"));
    EXPECT_TRUE(info.IsName("Wait"));
    EXPECT_TRUE(info.IsName("Base Layer.Wait"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(animator->GetLayerName(0), "Base Layer");
}

TEST_F(AnimatorTest, PlayByNameOrHashSwitchesAtOnceAndStartsAtTheGivenNormalizedTime) {
    animator->Play(Animator::StringToHash("Throw"), 0, 0.25f);
    // No frame has run since Play, so the switch must be visible in the state info at once.
    EXPECT_TRUE(Info().IsName("Throw"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f);

    // The first pass shows the requested pose without advancing.
    Steps(1);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f);
    // A quarter of the one-second clip at 2 units a second gives y 0.5.
    EXPECT_NEAR(BodyY(), 0.5f, 1e-5);
    // Then it advances with frame time.
    Steps(6);
    // Six frames are 0.1 s of a one-second clip, so the time goes from 0.25 to 0.35 and the height
    // from 0.5 to 0.7.
    EXPECT_NEAR(Info().normalizedTime, 0.35f, 1e-4);
    EXPECT_NEAR(BodyY(), 0.7f, 1e-4);

    animator->Play("Base Layer.Wait");
    EXPECT_TRUE(Info().IsName("Wait"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, LoopingStateCountsPassesAndWrapsItsPose) {
    Steps(1 + 45);  // first pass shows time 0, then 0.75 s of a 0.5 s loop
    // The normalized time is not wrapped: its whole part counts finished passes and its fraction
    // gives the place in the current one. Here 0.75 s / 0.5 s = 1.5.
    EXPECT_NEAR(Info().normalizedTime, 1.5f, 1e-4);
    EXPECT_NEAR(BodyY(), 0.5f, 1e-4);  // half-way through the second pass
}

TEST_F(AnimatorTest, OneShotStateHoldsItsLastPoseThenFollowsItsExitTransition) {
    animator->Play("Throw");
    // One pass for the start pose and 59 that advance leave the clip a single frame short of its
    // end. The next step reaches it and triggers the transition.
    Steps(1 + 59);
    EXPECT_TRUE(Info().IsName("Throw"));
    EXPECT_NEAR(Info().normalizedTime, 59.0f / 60.0f, 1e-4);
    Steps(1);
    // Reached its end: the exit transition takes it to the empty end state,
    // which has nothing to play and reports itself finished.
    EXPECT_TRUE(Info().IsName("ThrowEnd"));
    EXPECT_FLOAT_EQ(Info().length, 0.0f);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.0f);
    EXPECT_NEAR(BodyY(), 2.0f, 1e-4);  // last pose of "Throw" stays
}

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsOnTheNextPass) {
    animator->SetBool("isIronMove", true);
    EXPECT_TRUE(animator->GetBool("isIronMove"));
    // SetBool stores the value and leaves the state alone. Transitions are evaluated during the
    // next step.
    EXPECT_TRUE(Info().IsName("Wait"));
    Steps(1);
    EXPECT_TRUE(Info().IsName("Move"));
    // The pass that takes the transition does not advance the new state, so it starts at exactly
    // 0.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    Steps(3);
    EXPECT_TRUE(Info().IsName("Move"));
    animator->SetBool("isIronMove", false);
    Steps(1);
    EXPECT_TRUE(Info().IsName("Wait"));
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    engine::LogCapture log;
    animator->Play("Dance");
    // The state exists but layer 3 does not, so the call must be rejected without falling back to
    // layer 0.
    animator->Play("Throw", 3);
    animator->SetBool("isRunning", true);
    // Setting an unknown parameter does not create it. Reading it back gives false although true
    // was passed.
    EXPECT_FALSE(animator->GetBool("isRunning"));
    EXPECT_TRUE(Info().IsName("Wait"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'Dance' could not be found"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'Throw' could not be found on layer 3"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Parameter 'isRunning' does not exist."));
    // Asking for a layer that does not exist gives an info with hash 0 instead of failing.
    EXPECT_EQ(Info(5).fullPathHash, 0);
}

TEST_F(AnimatorTest, UpperLayerOverridesOrBlendsByWeight) {
    auto layered = std::make_shared<AnimatorController>();
    layered->AddState("Idle", RiseClip("Idle", 1.0f, false));
    const int upper = layered->AddLayer("Upper", 1.0f);
    auto wave = std::make_shared<AnimationClip>("Wave", 1.0f, true);
    // Both keys hold the same value, so the upper layer's pose is constant and the result depends
    // on the weight and the base pose alone.
    wave->AddCurve("Body", CurveProperty::LocalPosition, {{0.0f, {0, 10, 0}}, {1.0f, {0, 10, 0}}});
    layered->AddState("Wave", wave, upper);
    animator->SetController(layered);

    Steps(1);
    EXPECT_EQ(Info(1).fullPathHash, Animator::StringToHash("Upper.Wave"));
    // At weight 1 the upper layer replaces the base pose completely.
    EXPECT_NEAR(BodyY(), 10.0f, 1e-5);
    animator->SetLayerWeight(1, 0.5f);
    animator->Play("Idle", 0, 0.5f);  // base writes 1, upper pulls half-way to 10
    Steps(1);
    // The base is half-way through its one-second rise, at y 1. The blend is 1 + (10 - 1) * 0.5 =
    // 5.5.
    EXPECT_NEAR(BodyY(), 5.5f, 1e-4);
}

TEST_F(AnimatorTest, InactiveAnimatorHoldsAndReactivationRestartsTheDefaultState) {
    animator->Play("Throw");
    Steps(10);
    const float held = Info().normalizedTime;
    animator->SetEnabled(false);
    Steps(10);
    EXPECT_FLOAT_EQ(Info().normalizedTime, held);

    animator->SetEnabled(true);
    // Enabling resets to the default state at once, before any frame has run.
    EXPECT_TRUE(Info().IsName("Wait"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);

    animator->keepStateOnDisable = true;
    animator->Play("Throw", 0, 0.5f);
    // Goes through the object's active flag this time, not the component's enabled flag. With
    // keepStateOnDisable set, both the state and its time must survive.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(Info().IsName("Throw"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, FollowsGameTimeScaleUnlessSetToRealTime) {
    world.time.timeScale = 0.0f;
    animator->Play("Throw");
    // The first pass shows the start pose and the other ten advance by zero, since a time scale of
    // 0 stops game time.
    Steps(11);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    animator->useUnscaledTime = true;
    // The first pass was already used up above, so all six frames count: 6 / 60 s of a one-second
    // clip is 0.1.
    Steps(6);
    EXPECT_NEAR(Info().normalizedTime, 0.1f, 1e-4);
}

TEST_F(AnimatorTest, DestroyedChildIsSkippedAndTheSystemForgetsDestroyedAnimators) {
    // Takes away the object that the playing clip writes to while the Animator on the root keeps
    // running.
    engine::Destroy(body);
    Steps(2);  // no crash writing to a destroyed path
    // Losing a target does not unregister the animator. It goes when its own object is destroyed
    // and a frame has passed.
    EXPECT_EQ(world.GetSystem<engine::AnimationSystem>().Count(), 1u);
    engine::Destroy(root);
    Steps(1);
    EXPECT_EQ(world.GetSystem<engine::AnimationSystem>().Count(), 0u);
}

TEST(AnimationCurveTest, InterpolationModes) {
    // The gaps between values differ, 1 and then 2, so the slopes on the two sides of the middle
    // key are unequal and the modes give distinguishable results.
    const std::vector<Vector3Key> keys = {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}, {2.0f, {3, 0, 0}}};
    struct Case {
        Interpolation mode;
        float time;
        float x;
    };
    // Constant keeps the earlier key right up to the next key's time. EaseInOut at 0.25 is 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625. Smooth at 0.5 is 0.5 - 0.125 * 1.5 = 0.3125. Times before
    // the first or after the last key give that key's value.
    const Case cases[] = {
        {Interpolation::Linear, 0.5f, 0.5f},
        {Interpolation::Linear, 1.5f, 2.0f},
        {Interpolation::Constant, 0.99f, 0.0f},
        {Interpolation::Constant, 1.0f, 1.0f},
        {Interpolation::EaseInOut, 0.25f, 0.15625f},
        // Catmull-Rom: flat at the first key, slope 1.5 at the middle key.
        {Interpolation::Smooth, 0.5f, 0.3125f},
        {Interpolation::Smooth, 1.0f, 1.0f},
        {Interpolation::Linear, -1.0f, 0.0f},
        {Interpolation::Smooth, 5.0f, 3.0f},
    };
    for (const auto& c : cases) {
        engine::Vector3Curve curve(keys, c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time).x, c.x, 1e-5)
            << "mode " << static_cast<int>(c.mode) << " t " << c.time;
    }
}

TEST(AnimationClipTest, LengthDefaultsToLastKeyAndRotationCurvesTurnTheObject) {
    engine::World world;
    auto* obj = world.CreateGameObject("Spinner");
    auto clip = std::make_shared<AnimationClip>("Spin");
    clip->AddCurve("", CurveProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {0.5f, {0, 90, 0}}},
                   Interpolation::Linear);
    clip->AddCurve("", CurveProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.25f, {2, 2, 2}}},
                   Interpolation::Linear);
    // No length was given, so the latest key of all curves decides: 0.5 from the rotation, not
    // 0.25 from the scale.
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Spin", clip);
    auto* animator = obj->AddComponent<Animator>();
    animator->controller = controller;  // set as a field, bound on first use

    // One pass for the start pose and 30 frames, 0.5 s, bring the clip to its end. The scale curve
    // ended at 0.25 s and must have held its last value since then.
    for (int i = 0; i < 1 + 30; ++i) world.Step(FRAME);
    EXPECT_NEAR(obj->transform.GetLocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_NEAR(obj->transform.localScale.x, 2.0f, 1e-5);
}

}  // namespace

namespace {

TEST(ClipPresetsTest, OneShotsEndAtRestAndTheBobLoops) {
    using engine::ClipPresets;
    struct Case {
        std::shared_ptr<AnimationClip> clip;
        glm::vec3 end;
    };
    for (const Case& c :
         {Case{ClipPresets::PopIn(), glm::vec3(1.0f)}, Case{ClipPresets::PopOut(), glm::vec3(0.0f)},
          Case{ClipPresets::Squash(), glm::vec3(1.0f)}}) {
        EXPECT_FALSE(c.clip->loop) << c.clip->name;
        const auto& curve = c.clip->Tracks().front().curve;
        // Compared without a tolerance, so no leftover offset remains when a one-shot has
        // finished.
        EXPECT_EQ(curve.Evaluate(c.clip->GetLength()), c.end) << c.clip->name;
        // Guards against a clip that sits at its end value throughout: a quarter of the way in,
        // the pose must still be clearly away from it.
        EXPECT_GT(glm::length(curve.Evaluate(c.clip->GetLength() * 0.25f) - c.end), 0.05f)
            << c.clip->name;
    }
    auto bob = ClipPresets::Bob("Body", 0.2f, 1.0f);
    EXPECT_TRUE(bob->loop);
    // WrapTime brings 1.5 s back to 0.5 s in the one-second loop, where the bob is at its full
    // height of 0.2.
    EXPECT_NEAR(bob->Tracks().front().curve.Evaluate(bob->WrapTime(1.5f)).y, 0.2f, 1e-5);
}

}  // namespace
