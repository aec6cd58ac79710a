#include "app_system/wait_for_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/time/time.h"

using app_system::WaitForAnimation;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class Owner : public engine::Component {};

std::shared_ptr<AnimationClip> Clip(const char* name, float seconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, loop);
    clip->AddCurve("", engine::CurveProperty::LocalScale,
                   {{0.0f, {1, 1, 1}}, {seconds, {1.2f, 0.8f, 1}}});
    return clip;
}

engine::Sequence WaitDirectly(Animator* animator, int layer, int* endFrame) {
    co_await WaitForAnimation(animator, layer);
    *endFrame = engine::Time::FrameCount();
}

engine::Sequence PlayThenWait(Animator* animator, const char* state, int* endFrame) {
    animator->Play(state);
    co_await WaitForAnimation::Wait(animator);
    *endFrame = engine::Time::FrameCount();
}

engine::Sequence WaitOnly(Animator* animator, int* endFrame) {
    co_await WaitForAnimation::Wait(animator);
    *endFrame = engine::Time::FrameCount();
}

class WaitForAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Wait", Clip("Wait", 0.5f, true));
        controller->AddState("Throw", Clip("Throw", 0.25f, false));
        controller->AddState("Catch", Clip("Catch", 0.5f, false));
        auto* character = world.CreateGameObject("Character");
        animator = character->AddComponent<Animator>();
        animator->SetController(controller);
        owner = world.CreateGameObject("Owner")->AddComponent<Owner>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // Steps until the sequence has ended (or the limit), returning the frame.
    int RunUntilEnded(int* endFrame, int limit = 600) {
        for (int i = 0; i < limit && *endFrame == 0; ++i) world.Step(FRAME);
        return *endFrame;
    }

    engine::World world;
    Animator* animator = nullptr;
    Owner* owner = nullptr;
};

TEST_F(WaitForAnimationTest, StateAlreadyPlayedToItsEndEndsAtTheFirstPoll) {
    animator->Play("Throw");
    Steps(1 + 15);
    ASSERT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    int endFrame = 0;
    const int startFrame = world.time.frameCount;
    EXPECT_TRUE(owner->StartSequence(WaitDirectly(animator, 0, &endFrame)));
    Steps(1);
    EXPECT_EQ(endFrame, startFrame + 1);
}

TEST_F(WaitForAnimationTest, LoopingStateEndsAfterItsFirstFullPass) {
    int endFrame = 0;
    owner->StartSequence(PlayThenWait(animator, "Wait", &endFrame));  // frame 0
    // Frame 1 shows the state and captures it; it then advances 1/60 s per
    // frame and the poll of frame 32 sees 30 frames = one 0.5 s pass.
    Steps(31);
    EXPECT_EQ(endFrame, 0);
    EXPECT_EQ(RunUntilEnded(&endFrame), 32);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wait"));
}

TEST_F(WaitForAnimationTest, WaitCapturesTheStateJustPlayedNotThePreviousOne) {
    // "Wait" has been looping for a while (past its first pass) when "Catch"
    // is asked for from a quarter of the way in.
    Steps(90);
    int endFrame = 0;
    const int start = world.time.frameCount;
    animator->Play("Catch", 0, 0.25f);
    owner->StartSequence(WaitOnly(animator, &endFrame));
    // The next frame captures "Catch" and shows it at 0.25; 0.375 s remain,
    // covered by the 23rd advancing frame after that, seen by the next poll.
    EXPECT_EQ(RunUntilEnded(&endFrame), start + 25);
}

TEST_F(WaitForAnimationTest, ChangeOfStateEndsTheWaitAtTheNextPoll) {
    int endFrame = 0;
    owner->StartSequence(PlayThenWait(animator, "Catch", &endFrame));
    Steps(5);
    animator->Play("Wait");
    Steps(1);
    EXPECT_EQ(endFrame, 6);
}

TEST_F(WaitForAnimationTest, DestroyedOrMissingStateMachineEndsTheWait) {
    int endFrame = 0;
    owner->StartSequence(PlayThenWait(animator, "Catch", &endFrame));
    Steps(5);
    engine::Destroy(&animator->gameObject());
    Steps(1);  // destroyed at the end of this frame
    EXPECT_EQ(RunUntilEnded(&endFrame, 2), 6);

    WaitForAnimation none(nullptr);
    EXPECT_FALSE(none.KeepWaiting());
}

TEST_F(WaitForAnimationTest, LayerTheMachineDoesNotHaveDoesNotHold) {
    WaitForAnimation onLayer0(animator, 0);
    WaitForAnimation onLayer3(animator, 3);
    EXPECT_TRUE(onLayer0.KeepWaiting());
    EXPECT_FALSE(onLayer3.KeepWaiting());
}

}  // namespace
