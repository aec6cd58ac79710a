// The detergent and effect sandboxes, driven through their scenes.
#include <gtest/gtest.h>

#include "debug/detergent_sandbox.h"
#include "debug/effect_sandboxes.h"
#include "debug_scene_support.h"
#include "engine/render/fluid_emitter.h"
#include "engine/render/material.h"
#include "engine/ui/label.h"

namespace {

class DetergentSandboxTest : public DebugSceneFixture {
  protected:
    DetergentTestManager* manager = nullptr;

    void SetUp() override {
        DebugSceneFixture::SetUp();
        Open("TestDetergent");
        manager = world.FindFirst<DetergentTestManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Holds the finger in the middle of the screen for `frames` frames.
    void Pour(int frames) {
        const glm::vec2 middle{world.screen.width * 0.5f, world.screen.height * 0.5f};
        engine::ScriptedPointer::Press(middle);
        Step(frames);
        engine::ScriptedPointer::Release(middle);
        Step();
    }
    std::vector<bool> Counting() {
        std::vector<bool> on;
        for (DetergentColor* c : manager->soupColorList) on.push_back(c->isEnable);
        return on;
    }
};

TEST_F(DetergentSandboxTest, LettingGoAfterTheLastDetergentSwitchesBackToTheFirst) {
    ASSERT_EQ(manager->soupColorList.size(), 3u);
    EXPECT_EQ(Counting(), (std::vector<bool>{true, false, false}));
    Pour(2);
    EXPECT_EQ(manager->nowSoupIndex, 1);
    EXPECT_EQ(Counting(), (std::vector<bool>{false, true, false}));
    Pour(2);
    EXPECT_EQ(manager->nowSoupIndex, 2);
    Pour(2);
    EXPECT_EQ(manager->nowSoupIndex, 0);
    EXPECT_EQ(Counting(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(manager->detergentPour->soupColor, manager->soupColorList[0]);
    EXPECT_EQ(manager->detergentPour->soupMaterial->GetMainColor(),
              manager->soupColorList[0]->color);
}

TEST_F(DetergentSandboxTest, PouringCountsTheCurrentDetergentAndTheBowlFollows) {
    Pour(60);
    DetergentColor* red = manager->soupColorList[0];
    EXPECT_GT(red->particleCount, 30);
    EXPECT_EQ(manager->soupColorList[1]->particleCount, 0);
    EXPECT_EQ(manager->soupColorList[2]->particleCount, 0);
    Step(120);  // the bowl emits one particle per poured one, then stops
    EXPECT_EQ(manager->bowlSoupColor->particleCount, red->particleCount);
    EXPECT_EQ(manager->detergentCage->emitter->emissionSpeed, 0.0f);
    // Only red was poured: the bowl is red over opaque black.
    const engine::Color black{0, 0, 0, 1};
    EXPECT_EQ(manager->bowlSoupColor->color, black + red->color);
}

TEST_F(DetergentSandboxTest, TheSpoutStopsAtItsMaximum) {
    manager->detergentPour->maxParticle = 10;
    Pour(120);
    EXPECT_EQ(manager->soupColorList[0]->particleCount, 10);
}

TEST_F(DetergentSandboxTest, BowlColourWeighsEachColourByItsShare) {
    manager->soupColorList[0]->color = {1, 0, 0, 1};
    manager->soupColorList[0]->particleCount = 30;
    manager->soupColorList[2]->color = {0, 0, 1, 1};
    manager->soupColorList[2]->particleCount = 10;
    Step();
    const engine::Color bowl = manager->bowlSoupColor->color;
    EXPECT_FLOAT_EQ(bowl.r, 0.75f);
    EXPECT_FLOAT_EQ(bowl.g, 0.0f);
    EXPECT_FLOAT_EQ(bowl.b, 0.25f);
    EXPECT_FLOAT_EQ(bowl.a, 2.0f);
}

class BubbleSandboxTest : public DebugSceneFixture {
  protected:
    engine::GameObject* ButtonNamed(const std::string& name) {
        engine::GameObject* found = nullptr;
        world.ForEachObject(
            [&](engine::GameObject& o) {
                if (!found && o.name == name) found = &o;
            },
            false);
        return found;
    }
};

TEST_F(BubbleSandboxTest, TwoPushesBeforeTheBallIsBackMakeItRollAtFour) {
    Open("TestBubble");
    auto* view = world.FindFirst<BubbleParticleTestView>();
    const glm::vec3 start = view->ballPosition->transform.GetPosition();
    TapObject(*ButtonNamed("Move ball"));
    TapObject(*ButtonNamed("Move ball"));
    EXPECT_EQ(view->ballSpeed, 4.0f);
    EXPECT_TRUE(view->isBallMove);
    const float z0 = view->ball->transform.GetPosition().z;
    Step(30);
    EXPECT_NEAR(view->ball->transform.GetPosition().z, z0 - 2.0f, 0.01f);
    Step(120);  // 9 units from the start to z -5, at 4 a second
    EXPECT_FALSE(view->isBallMove);
    EXPECT_EQ(view->ballSpeed, 0.0f);
    EXPECT_EQ(view->ball->transform.GetPosition(), start);
}

TEST_F(BubbleSandboxTest, BubbleButtonsCountWhatTheyBlow) {
    Open("TestBubble");
    auto* view = world.FindFirst<BubbleParticleTestView>();
    TapObject(*ButtonNamed("Bubble"));
    TapObject(*ButtonNamed("Add bubble"));
    EXPECT_EQ(view->bubbleCount, 2);
    EXPECT_EQ(view->bubbleCountText->text, "2");
    EXPECT_EQ(view->bubbleRoot->ChildCount(), 2);
}

}  // namespace
