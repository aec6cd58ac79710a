#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/render/mesh_renderer.h"
#include "game2/water_level_point.h"
#include "game2_fixture.h"

namespace {

// The pouring component driven frame by frame by the test (the scene stays
// on its start view, so it does not drive it too).
class InjectionTest : public Game2Fixture {
  protected:
    std::vector<std::pair<int, int>> reports;

    void EnterQuiet(int stageId) {
        Enter(stageId);
        pour->callbackMix = [this](int slot, int delta) { reports.emplace_back(slot, delta); };
    }
    engine::GameObject* MixedBlock(glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = world.CreateGameObject("MixedBlock");
        o->transform.localPosition = at;
        o->tag = std::string(engine::Tag::MIXED_DETERGENT);
        o->SetLayer(engine::LayerMask::MIXED_DETERGENT);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
    DetergentMetaballObject* NewDrop(int slot) {
        const int before = pour->liquidNum;
        pour->SetInjection(slot, true);
        pour->ProcUpdate(pour->injectionWaitTime);
        pour->SetInjection(slot, false);
        EXPECT_EQ(pour->liquidNum, before + pour->instantiateNum);
        DetergentMetaballObject* newest = nullptr;
        for (auto* d : world.FindAll<DetergentMetaballObject>()) newest = d;
        return newest;
    }
};

TEST_F(InjectionTest, OneBurstPerFrameAndTheRestCarriesOver) {
    EnterQuiet(3);
    pour->SetInjection(0, true);
    pour->ProcUpdate(0.25f);
    EXPECT_EQ(pour->liquidNum, 2);
    EXPECT_NEAR(pour->injectionTimes[0], 0.15f, 1e-6f);
    EXPECT_TRUE(pour->currentBottleList[0]->ActiveSelf());
    pour->ProcUpdate(0.0f);  // the carried time alone makes the next burst
    EXPECT_EQ(pour->liquidNum, 4);
    EXPECT_EQ(Made(0), 4);

    pour->SetInjection(0, false);
    pour->ProcUpdate(0.01f);
    EXPECT_EQ(pour->injectionTimes[0], 0.0f);
    EXPECT_FALSE(pour->currentBottleList[0]->ActiveSelf());
    EXPECT_EQ(pour->liquidNum, 4);
}

TEST_F(InjectionTest, SpoutsAndBottlesFollowTheNumberOfDetergents) {
    struct Case {
        int stage;
        std::vector<int> spouts, bottles;
    } cases[] = {{1, {1}, {1}}, {3, {0, 2}, {0, 2}}, {7, {0, 1, 2}, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        TearDown();
        SetUp();
        EnterQuiet(c.stage);
        ASSERT_EQ(pour->startPositionList.size(), c.spouts.size());
        for (size_t i = 0; i < c.spouts.size(); ++i) {
            EXPECT_EQ(pour->startPositionList[i], pour->injectionStartPositionList[c.spouts[i]]);
            EXPECT_EQ(pour->currentBottleList[i], pour->bottleList[c.bottles[i]]);
            EXPECT_EQ(pour->currentBottleModelList[i], pour->bottleModelList[c.bottles[i]]);
            // The bottle hangs right over the liquid it pours.
            EXPECT_FLOAT_EQ(pour->currentBottleList[i]->transform.GetPosition().x,
                            pour->startPositionList[i]->GetPosition().x)
                << "slot " << i;
        }
        // Holding every used button never shows a bottle that is not the slot's.
        for (int i = 0; i < pour->detergentNum; ++i) pour->SetInjection(i, true);
        pour->ProcUpdate(0.05f);
        for (int b = 0; b < 3; ++b) {
            bool used = std::find(c.bottles.begin(), c.bottles.end(), b) != c.bottles.end();
            EXPECT_EQ(pour->bottleList[b]->ActiveSelf(), used) << "bottle " << b;
        }
    }
}

TEST_F(InjectionTest, TheCapStopsPouringButNotTheLevelChecks) {
    EnterQuiet(3);
    pour->maxLiquidNum = 3;
    pour->SetInjection(0, true);
    pour->SetInjection(1, true);
    pour->ProcUpdate(0.1f);  // the frame that crosses the cap finishes its bursts
    EXPECT_EQ(pour->liquidNum, 4);
    EXPECT_TRUE(pour->IsInjectionMax());
    pour->ProcUpdate(0.1f);
    EXPECT_EQ(pour->liquidNum, 4);
    for (auto* bottle : pour->currentBottleList) EXPECT_FALSE(bottle->ActiveSelf());

    // Liquid that reaches the fill line after the last drop still lights the wash.
    EXPECT_FALSE(pour->IsClearWaterLevel());
    for (WaterLevelPoint* probe : pour->clearWaterLevelList)
        MixedBlock(probe->transform().GetPosition(), {0.3f, 0.3f, 0.3f});
    Step();
    pour->ProcUpdate(0.1f);
    EXPECT_TRUE(pour->IsClearWaterLevel());
    EXPECT_EQ(pour->clearWaterLevelMeshList[0]->GetSharedMaterial(), pour->waterLevelClearMat);
    EXPECT_EQ(pour->overWaterLevelMeshList[0]->GetSharedMaterial(), pour->waterLevelMat);
}

TEST_F(InjectionTest, TheCapReachedExactlyEndsThePouring) {
    EnterQuiet(3);
    pour->maxLiquidNum = 2 * pour->instantiateNum;  // two bursts of one slot
    pour->SetInjection(0, true);
    pour->ProcUpdate(pour->injectionWaitTime);
    EXPECT_FALSE(pour->IsInjectionMax());
    pour->ProcUpdate(pour->injectionWaitTime);
    ASSERT_EQ(pour->liquidNum, pour->maxLiquidNum);
    EXPECT_TRUE(pour->IsInjectionMax());
    pour->ProcUpdate(pour->injectionWaitTime);
    EXPECT_EQ(pour->liquidNum, pour->maxLiquidNum) << "not one drop past the cap";
    EXPECT_EQ(Made(0), pour->maxLiquidNum);
    EXPECT_FALSE(pour->currentBottleList[0]->ActiveSelf());
}

TEST_F(InjectionTest, TheWashLightsOnlyWhenEveryFillProbeIsReached) {
    EnterQuiet(3);
    const auto& probes = pour->clearWaterLevelList;
    ASSERT_GE(probes.size(), 2u);
    // Mixed liquid at the probes one by one: lit only once the last is reached,
    // while each probe's own marker shows whether it is reached.
    for (size_t reached = 1; reached <= probes.size(); ++reached) {
        SCOPED_TRACE(reached);
        MixedBlock(probes[reached - 1]->transform().GetPosition(), {0.3f, 0.3f, 0.3f});
        Step();
        pour->ProcUpdate(0.0f);
        EXPECT_EQ(pour->IsClearWaterLevel(), reached == probes.size());
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_TRUE(pour->clearWaterLevelMeshList[i]->GetSharedMaterial() ==
                        (i < reached ? pour->waterLevelClearMat : pour->waterLevelMat))
                << "marker " << i;
    }
    EXPECT_FALSE(pour->IsOverWaterLevel());
}

TEST_F(InjectionTest, AMixedDropIsCountedOnceWhateverMixedLiquidItTouchesNext) {
    EnterQuiet(3);
    // Two mixed slabs far from the tub; the drop lands on one, then on the other.
    MixedBlock({20, 0, 0}, {2, 0.2f, 2});
    MixedBlock({26, 0, 0}, {2, 0.2f, 2});
    DetergentMetaballObject* drop = NewDrop(1);
    ASSERT_NE(drop, nullptr);
    for (auto* d : world.FindAll<DetergentMetaballObject>()) d->transform().SetPosition({40, 1, 0});
    drop->transform().SetPosition({20, 1, 0});
    StepSeconds(1.0f);
    ASSERT_TRUE(drop->IsMixed());
    ASSERT_EQ(reports.size(), 1u);
    auto* body = drop->gameObject().GetComponent<engine::Rigidbody>();
    for (float x : {26.0f, 20.0f}) {
        drop->transform().SetPosition({x, 1, 0});
        body->SetVelocity({0, 0, 0});
        body->WakeUp();
        StepSeconds(1.0f);
    }
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, +1}}));
}

TEST_F(InjectionTest, ProbesSeeOnlyMixedLiquid) {
    EnterQuiet(3);
    WaterLevelPoint* probe = pour->clearWaterLevelList[1];
    glm::vec3 at = probe->transform().GetPosition();
    engine::GameObject* block = MixedBlock(at, {0.3f, 0.3f, 0.3f});
    block->SetLayer(engine::LayerMask::DETERGENT1);
    Step();
    EXPECT_FALSE(probe->Check());
    block->SetLayer(engine::LayerMask::MIXED_DETERGENT);
    EXPECT_TRUE(probe->Check());
    block->transform.localPosition = at + glm::vec3(0, 0.5f, 0);
    EXPECT_FALSE(probe->Check()) << "the sweep is 0.4 x the x scale wide";
}

TEST_F(InjectionTest, DropsMixOnContactAndLeaveTheCountOnTheGround) {
    EnterQuiet(3);
    // Far from the tub: a mixed slab to land on, the ground trigger beside it.
    MixedBlock({20, 0, 0}, {2, 0.2f, 2});
    DetergentMetaballObject* drop = NewDrop(1);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->gameObject().GetLayer(), engine::LayerMask::DETERGENT2);
    for (auto* d : world.FindAll<DetergentMetaballObject>()) d->transform().SetPosition({20, 1, 0});
    drop->transform().SetPosition({20.5f, 1, 0});
    StepSeconds(1.0f);
    ASSERT_TRUE(drop->IsMixed());
    EXPECT_EQ(drop->gameObject().GetLayer(), engine::LayerMask::MIXED_DETERGENT);
    EXPECT_TRUE(drop->gameObject().CompareTag(engine::Tag::MIXED_DETERGENT));
    EXPECT_EQ(drop->gameObject().GetComponent<engine::Rigidbody>()->mass, 1.0f);
    const int mixReports = static_cast<int>(reports.size());
    EXPECT_EQ(mixReports, 2) << "each drop once, however often it touches mixed liquid";
    for (auto& r : reports) EXPECT_EQ(r, std::make_pair(1, +1));

    // Mixed, it is taken off the count as it falls out; unmixed, it just goes.
    reports.clear();
    DetergentMetaballObject* fresh = NewDrop(0);
    fresh->transform().SetPosition({4.5f, -0.3f, 0});
    drop->transform().SetPosition({4.0f, -0.3f, 0});
    engine::Ref<engine::GameObject> freshObject = &fresh->gameObject();
    engine::Ref<engine::GameObject> dropObject = &drop->gameObject();
    Step(3);
    EXPECT_FALSE(freshObject);
    EXPECT_FALSE(dropObject);
    ASSERT_GE(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(1, -1));
    for (auto& r : reports) EXPECT_NE(r.first, 0) << "an unmixed drop is never reported";
}

}  // namespace
