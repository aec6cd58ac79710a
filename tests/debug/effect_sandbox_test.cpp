// The detergent and effect sandboxes, driven through their scenes.
#include <gtest/gtest.h>

#include <set>

#include "debug/detergent_sandbox.h"
#include "debug/effect_sandboxes.h"
#include "debug_scene_support.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/fluid_emitter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/metaball.h"
#include "engine/render/metaball_pass.h"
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

using BubbleSandboxTest = DebugSceneFixture;

TEST_F(BubbleSandboxTest, TwoPushesBeforeTheBallIsBackMakeItRollAtFour) {
    Open("TestBubble");
    auto* view = world.FindFirst<BubbleParticleTestView>();
    const glm::vec3 start = view->ballPosition->transform.GetPosition();
    TapObject(*Named("Move ball"));
    TapObject(*Named("Move ball"));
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
    TapObject(*Named("Bubble"));
    TapObject(*Named("Add bubble"));
    EXPECT_EQ(view->bubbleCount, 2);
    EXPECT_EQ(view->bubbleCountText->text, "2");
    EXPECT_EQ(view->bubbleRoot->ChildCount(), 2);
}

}  // namespace

namespace {

class PointerSandboxTest : public DebugSceneFixture {
  protected:
    glm::vec2 ScreenOf(glm::vec3 p) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(p));
    }
};

// A block grabbed off its centre keeps that offset; the cage block also
// keeps its own depth, the free one its screen depth.
TEST_F(PointerSandboxTest, DraggedBlocksFollowThePointer) {
    Open("TestDrag");
    engine::Log::SetFilter(engine::LogType::Info);  // the drag logs the pointer as info
    for (const char* name : {"DragMoveObject", "CageMoveObject"}) {
        SCOPED_TRACE(name);
        engine::GameObject* block = Named(name);
        const glm::vec3 start = block->transform.GetPosition();
        const glm::vec3 grab = start + glm::vec3(0.2f, 0.3f, 0.0f);  // off its centre
        Drag(ScreenOf(grab), ScreenOf(grab + glm::vec3(0.0f, 1.5f, 0.0f)), 10);
        const glm::vec3 end = block->transform.GetPosition();
        EXPECT_NEAR(end.x, start.x, 0.02f);
        EXPECT_NEAR(end.y, start.y + 1.5f, 0.02f);
        EXPECT_NEAR(end.z, start.z, 0.02f);
        EXPECT_TRUE(log.Contains(" - "));
    }
    // Pressing beside a block leaves it where it is.
    engine::GameObject* block = Named("DragMoveObject");
    const glm::vec3 before = block->transform.GetPosition();
    Drag(ScreenOf(before + glm::vec3(0.0f, 2.5f, 0.0f)), ScreenOf(before + glm::vec3(0, 3.5f, 0)),
         5);
    EXPECT_EQ(block->transform.GetPosition(), before);
}

// Seen from above at a slant, dragging up the screen moves the free block
// away in depth too; the cage block stays in its own plane.
TEST_F(PointerSandboxTest, OnlyTheCageBlockKeepsItsDepthUnderASlantedCamera) {
    Open("TestDrag");
    engine::Camera::Main()->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    float zMoved[2];
    int k = 0;
    for (const char* name : {"DragMoveObject", "CageMoveObject"}) {
        engine::GameObject* block = Named(name);
        const glm::vec3 start = block->transform.GetPosition();
        const glm::vec2 from = ScreenOf(start);
        Drag(from, from + glm::vec2(0.0f, 80.0f), 8);
        zMoved[k++] = block->transform.GetPosition().z - start.z;
        EXPECT_GT(block->transform.GetPosition().y, start.y) << name;
    }
    EXPECT_GT(std::abs(zMoved[0]), 0.1f);
    EXPECT_NEAR(zMoved[1], 0.0f, 1e-4f);
}

TEST_F(PointerSandboxTest, TestIronMovesOverTheBoardAtItsOwnHeight) {
    Open("TestIron");
    engine::GameObject* iron = Named("TestIron");
    const float height = iron->transform.GetPosition().y;
    engine::ScriptedPointer::Press(ScreenOf({1.5f, 0.0f, 2.0f}));
    Step(2);
    EXPECT_NEAR(iron->transform.GetPosition().x, 1.5f, 0.05f);
    EXPECT_NEAR(iron->transform.GetPosition().z, 2.0f, 0.05f);
    EXPECT_EQ(iron->transform.GetPosition().y, height);
    engine::ScriptedPointer::MoveTo(ScreenOf({9.0f, 0.0f, 2.0f}));  // off the board
    Step(2);
    EXPECT_NEAR(iron->transform.GetPosition().x, 1.5f, 0.05f);
    engine::ScriptedPointer::Release();
    Step();
}

TEST_F(PointerSandboxTest, DropPlacesEachTowelAtARandomXAboveTheFloor) {
    engine::Random::Seed(11);
    Open("TestLaundry");
    auto* manager = world.FindFirst<Manager>();
    std::set<float> xs;
    for (int i = 0; i < 5; ++i) manager->GenerateCloth();
    for (int i = 0; i < manager->clothParent->ChildCount(); ++i) {
        const glm::vec3 at = manager->clothParent->GetChild(i)->localPosition;
        EXPECT_GE(at.x, -5.0f);
        EXPECT_LE(at.x, 5.0f);
        EXPECT_EQ(at.y, 6.0f);  // the template's own height
        EXPECT_TRUE(manager->clothParent->GetChild(i)->gameObject().ActiveInHierarchy());
        xs.insert(at.x);
    }
    EXPECT_EQ(manager->clothParent->ChildCount(), 5);
    EXPECT_EQ(xs.size(), 5u);
}

TEST_F(PointerSandboxTest, MetaballsDropTenASecondWhileSwitchedOn) {
    Open("TestMetaball");
    auto* view = world.FindFirst<StainsMetaballTestView>();
    TapObject(*Named("Start / stop"));
    EXPECT_TRUE(view->isInstantiateMetaball);
    const int before = view->metaballRoot->ChildCount();
    StepSeconds(1.0f);
    EXPECT_NEAR(view->metaballRoot->ChildCount() - before, 10, 1);
    TapObject(*Named("Start / stop"));
    EXPECT_FALSE(view->isInstantiateMetaball);
    const int stopped = view->metaballRoot->ChildCount();
    StepSeconds(0.5f);
    EXPECT_EQ(view->metaballRoot->ChildCount(), stopped);
}

// The blobs are liquid drawn by the camera's metaball pass, and they spread
// over the tray: none is a lit sphere, and once they have landed none rests
// high above the tray (the stream does not stack into a tower).
TEST_F(PointerSandboxTest, MetaballsAreLiquidThatSpreadsOverTheTray) {
    engine::Random::Seed(11);
    Open("TestMetaball");
    auto* view = world.FindFirst<StainsMetaballTestView>();
    EXPECT_NE(engine::Camera::Main()->gameObject().GetComponent<engine::MetaballPass>(), nullptr);
    TapObject(*Named("Start / stop"));
    StepSeconds(3.0f);
    TapObject(*Named("Start / stop"));
    StepSeconds(1.0f);  // the last ones land
    float highest = -1e9f;
    std::set<std::pair<int, int>> spots;
    ASSERT_GT(view->metaballRoot->ChildCount(), 20);
    for (int i = 0; i < view->metaballRoot->ChildCount(); ++i) {
        engine::GameObject& blob = view->metaballRoot->GetChild(i)->gameObject();
        EXPECT_NE(blob.GetComponent<engine::Metaball>(), nullptr);
        EXPECT_EQ(blob.GetComponent<engine::MeshRenderer>(), nullptr) << "no plain sphere";
        const glm::vec3 p = blob.transform.GetPosition();
        highest = std::max(highest, p.y);
        spots.insert(
            {static_cast<int>(std::floor(p.x * 4)), static_cast<int>(std::floor(p.z * 4))});
    }
    EXPECT_GT(spots.size(), 8u) << "the blobs land all over the tray";
    EXPECT_LT(highest, 0.9f) << "a blob rests that high above the tray";
}

}  // namespace
