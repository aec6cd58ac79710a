/*
 * Checks how tweens run inside a world: timing, loops, delays, killing, and what happens when
 * targets die or callbacks change the set of tweens. A test creates a tween, advances the world by
 * fixed frames and compares the value with one worked out by hand. The first step after creation
 * shows the start value, so n steps mean n - 1 frames of progress, which is why many counts are
 * written as 1 + n. The last test needs no world and checks the ease curves directly.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Stands in for a UI image: an engine object with an alpha.
class FakeImage : public engine::Component {
  public:
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    float alpha = 1.0f;
};

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Init also puts the default ease back to OutQuad, so a test that changed it does not
        // affect the next.
        Tween::Init();
        object = world.CreateGameObject("Icon");
        image = object->AddComponent<FakeImage>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // Turns a rotation about z back into degrees: q.z is the sine and q.w the cosine of half the
    // angle. A quaternion and its negative are the same rotation but give angles 360 degrees
    // apart, so callers compare modulo 360.
    float AngleZ() const {
        const glm::quat q = object->transform.localRotation;
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }

    engine::World world;
    engine::GameObject* object = nullptr;
    FakeImage* image = nullptr;
};

TEST_F(TweenTest, FadeRunsForItsDurationThenCompletesOnce) {
    int completed = 0;
    Tween::Fade(
        image, 0.0f, 0.5f, [&] { ++completed; }, Ease::Linear);
    Steps(1);
    EXPECT_FLOAT_EQ(image->alpha, 1.0f);  // first pass shows the start value
    // 16 steps are 15 frames, 0.25 s of 0.5 s, so half the fade is done.
    Steps(15);
    EXPECT_NEAR(image->alpha, 0.5f, 1e-4);
    Steps(14);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(image->alpha, 0.0f);
    Steps(1);  // 0.5 s after the frame it was made in
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(image->alpha, 0.0f);
    Steps(5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(image));
}

TEST_F(TweenTest, KillStopsTheTargetsTweensWithoutCompletingThem) {
    auto* other = world.CreateGameObject("Other")->AddComponent<FakeImage>();
    bool completed = false;
    bool otherCompleted = false;
    Tween::Fade(
        image, 0.0f, 0.5f, [&] { completed = true; }, Ease::Linear);
    Tween::Fade(
        other, 0.0f, 0.5f, [&] { otherCompleted = true; }, Ease::Linear);
    Steps(10);
    const float stoppedAt = image->alpha;
    // Returns how many tweens were stopped; the second call below finds none left.
    EXPECT_EQ(Tween::Kill(image), 1);
    // With the 10 before, that is 50 steps, while a 0.5 s tween needs 31, so the untouched one
    // must have finished.
    Steps(40);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(image->alpha, stoppedAt);
    EXPECT_TRUE(otherCompleted);
    EXPECT_EQ(Tween::Kill(image), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    bool completed = false;
    auto handle = Tween::Fade(image, 0.25f, 2.0f, [&] { completed = true; });
    Steps(3);
    EXPECT_TRUE(handle.IsActive());
    handle.Kill(true);
    // Checked without another step: killing with completion sets the end value and calls back
    // before it returns.
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(image->alpha, 0.25f);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    int setterCalls = 0;
    bool completed = false;
    Tween::Float(
        object, 0.0f, 1.0f, 0.2f, Ease::Linear, [&](float) { ++setterCalls; },
        [&] { completed = true; });
    Steps(2);
    const int before = setterCalls;
    engine::Destroy(object);
    // A 0.2 s tween would end after 13 steps, so a completion would surely have shown up by now.
    Steps(30);
    EXPECT_LE(setterCalls, before + 1);  // at most the frame the destroy was asked in
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EndlessRotationRestartsEachPassWithItsEase) {
    // Two full turns about z per second, eased out, again and again.
    auto handle = Tween::LocalRotate(object, {0, 0, -720}, 1.0f, Ease::OutQuad).SetLoops(-1);
    Steps(1 + 15);  // a quarter pass: OutQuad(0.25) = 0.4375 -> -315 degrees
    // -315 and 45 degrees are the same direction. The remainder maps the difference into
    // -180..180, so 359.99 counts as close to 0 as well.
    EXPECT_NEAR(std::remainder(AngleZ() - 45.0f, 360.0f), 0.0f, 0.05f);
    Steps(60);  // the same point of the next pass
    EXPECT_NEAR(std::remainder(AngleZ() - 45.0f, 360.0f), 0.0f, 0.05f);
    Steps(600);
    EXPECT_TRUE(handle.IsActive());
    Tween::Kill(object);
    EXPECT_FALSE(handle.IsActive());
}

// Expected ends for a tween from 0 to 1: Restart finishes a pass at 1, Yoyo is back at 0 after an
// even number of passes, and Incremental adds 1 per pass, reaching 3 after three.
TEST_F(TweenTest, LoopTypesEndWhereTheirLastPassEnds) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    for (const Case c : {Case{LoopType::Restart, 3, 1.0f}, Case{LoopType::Yoyo, 2, 0.0f},
                         Case{LoopType::Yoyo, 3, 1.0f}, Case{LoopType::Incremental, 3, 3.0f}}) {
        float value = -1;
        int completed = 0;
        Tween::Float(
            nullptr, 0.0f, 1.0f, 0.1f, Ease::Linear, [&](float v) { value = v; },
            [&] { ++completed; })
            .SetLoops(c.loops, c.type);
        // A pass is 6 frames, so 3 frames are its middle.
        Steps(1 + 3);
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(value, 0.5f, 1e-3);
        }
        // The end falls 1 + 6 * loops steps after the start, three before this point. The tween
        // must be over by then, since its callbacks refer to locals of this iteration.
        Steps(6 * c.loops);
        EXPECT_EQ(completed, 1) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_FLOAT_EQ(value, c.end) << static_cast<int>(c.type) << " x" << c.loops;
    }
}

TEST_F(TweenTest, DelayAndTimeScale) {
    float value = 0;
    Tween::Float(nullptr, 0.0f, 1.0f, 0.5f, Ease::Linear, [&](float v) {
        value = v;
    }).SetDelay(0.25f);
    float real = 0;
    Tween::Float(nullptr, 0.0f, 1.0f, 0.5f, Ease::Linear, [&](float v) {
        real = v;
    }).SetIgnoreTimeScale();
    world.time.timeScale = 0.5f;
    // 29 frames at half speed are about 0.242 s of game time, but 0.483 s for the tween that
    // ignores the scale, or 29/30 of its way.
    Steps(1 + 29);  // not quite 0.25 s of game time: still in the delay
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_NEAR(real, 29.0f / 30.0f, 1e-4);
    Steps(1);
    EXPECT_NEAR(value, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(real, 1.0f);
    // 30 more frames add 0.25 s of game time, half of the tween's 0.5 s.
    Steps(30);
    EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(TweenTest, InitToleratesRepeatsAndKeepsRunningTweens) {
    EXPECT_TRUE(Tween::IsInitialized());
    EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
    Tween::Fade(image, 0.0f, 1.0f);
    Tween::SetDefaultEase(Ease::Linear);
    // Repeating Init resets the default ease without dropping the fade already running.
    Tween::Init();
    Tween::Init();
    EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
    EXPECT_TRUE(Tween::IsTweening(image));
    Steps(1 + 30);
    EXPECT_NEAR(image->alpha, 0.25f, 1e-3);  // OutQuad(0.5) = 0.75 of the way
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // A completion that starts the next fade on the same target, and a setter
    // that kills its own tween: both must be safe while the pass runs.
    int chained = 0;
    // Runs three times in all: the fade to 0 starts one to 1, that one starts another to 0, and
    // the third completion starts nothing. It refers to itself, so it must stay alive until the
    // chain has ended.
    std::function<void()> next = [&] {
        if (++chained < 3) Tween::Fade(image, chained % 2 ? 1.0f : 0.0f, 0.05f, next);
    };
    Tween::Fade(image, 0.0f, 0.05f, next);
    int calls = 0;
    Tween::Float(object, 0.0f, 1.0f, 1.0f, Ease::Linear, [&](float) {
        ++calls;
        Tween::Kill(object);
    });
    for (int i = 0; i < 200; ++i) Tween::Float(nullptr, 0, 1, 0.01f, Ease::Linear, [](float) {});
    Steps(30);
    EXPECT_EQ(chained, 3);
    // The kill takes effect at once: no further call follows, although the tween had a second to
    // run.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(EaseTest, EndsAreExactAndCurvesHaveTheirShape) {
    // Relies on the enum values being consecutive from Default to InOutBounce.
    for (int e = static_cast<int>(Ease::Default); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::Linear, 0.3f), 0.3f);
    // OutBack overshoots its target before settling, so values above 1 are right here.
    EXPECT_GT(engine::EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
}

}  // namespace
