/*
 * Checks when a FluidEmitter releases particles, when it removes them and how a container keeps
 * them. Its two listeners record particle indices while Run steps the world; the tests switch the
 * flow on and off through emissionSpeed and compare the records with the emitter's state.
 */
#include "engine/render/fluid_emitter.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/random/random.h"

namespace {

class FluidEmitterTest : public ::testing::Test {
  protected:
    engine::World world;
    engine::FluidEmitter* emitter = nullptr;
    std::vector<int> emitted, removed;

    void SetUp() override {
        world.MakeCurrent();
        engine::Random::Seed(3);
        engine::GameObject* o = world.CreateGameObject("Spout");
        o->transform.localPosition = {0, 2, 0};
        emitter = o->AddComponent<engine::FluidEmitter>();
        emitter->emissionRate = 50.0f;  // one particle per physics step
        emitter->killHeight = 0.0f;
        emitter->AddEmittedListener([this](engine::FluidEmitter& e, int i) {
            EXPECT_EQ(&e, emitter);
            EXPECT_TRUE(e.IsAlive(i));
            emitted.push_back(i);
        });
        // By the time this listener runs, the particle must already count as dead.
        emitter->AddRemovedListener([this](engine::FluidEmitter& e, int i) {
            EXPECT_FALSE(e.IsAlive(i));
            removed.push_back(i);
        });
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so 0.2 seconds gives 10 steps even if the
        // product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) world.Step(0.02);
    }
};

TEST_F(FluidEmitterTest, EmitsOnlyWhileItsSpeedIsAboveZero) {
    Run(0.5f);
    EXPECT_TRUE(emitted.empty());
    emitter->emissionSpeed = 3.0f;
    Run(0.2f);
    EXPECT_EQ(emitted.size(), 10u);
    EXPECT_EQ(std::set<int>(emitted.begin(), emitted.end()).size(), 10u);  // one index each
    emitter->emissionSpeed = 0.0f;
    Run(0.2f);
    EXPECT_EQ(emitted.size(), 10u);
}

TEST_F(FluidEmitterTest, ReportsParticlesThatFallOutAndReusesTheirIndices) {
    emitter->emissionSpeed = 3.0f;
    Run(0.1f);
    emitter->emissionSpeed = 0.0f;
    // A copy, because emitted grows again once the flow restarts.
    const std::vector<int> first = emitted;
    Run(1.5f);  // they fall below the kill height
    // Multisets ignore the order of removal but still catch a particle reported twice.
    EXPECT_EQ(std::multiset<int>(removed.begin(), removed.end()),
              std::multiset<int>(first.begin(), first.end()));
    EXPECT_EQ(emitter->ParticleCount(), 0);
    emitter->emissionSpeed = 3.0f;
    Run(0.02f);
    EXPECT_NE(std::find(first.begin(), first.end(), emitted.back()), first.end());
}

TEST_F(FluidEmitterTest, AContainerHoldsItsParticlesAsAPool) {
    emitter->containerRadius = 0.5f;
    // The floor lies above the kill height of 0, so particles resting on it must not be removed.
    emitter->containerFloor = 0.5f;
    emitter->emissionSpeed = 1.0f;
    Run(1.0f);
    emitter->emissionSpeed = 0.0f;
    Run(2.0f);
    EXPECT_TRUE(removed.empty());
    for (int i : emitted) {
        const glm::vec3 p = emitter->ParticlePosition(i);
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 0.5f + 1e-4f);
        EXPECT_GE(p.y, 0.5f);
    }
}

}  // namespace
