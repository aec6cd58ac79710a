/*
 * Checks particle systems by stepping a World at a fixed 60 frames a second and counting or
 * inspecting the live particles. Each test sets its system up between BeginConstruction and
 * EndConstruction, so the values are in place before it starts to play. Most of the expected
 * numbers follow from frames divided by 60 compared with a system's duration, lifetime and rate.
 * Drawing is checked through the vertices the renderer component collects, without a GL context.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;
using engine::World;

constexpr double FRAME = 1.0 / 60.0;

class ParticleTest : public ::testing::Test {
  protected:
    // A one-shot burst of 12 that lives 1 s, built the way scenes build it.
    ParticleSystem* MakeBurst(float lifetime = 1.0f) {
        world.BeginConstruction();
        auto* o = world.CreateGameObject("Confetti");
        auto* ps = ParticleSystem::AddTo(*o);
        ps->looping = false;
        ps->duration = 1;
        // No steady emission, so every particle comes from the burst and the counts are exact.
        ps->rateOverTime = 0;
        ps->startLifetime = lifetime;
        ps->startSpeed = {2, 4};
        // A fixed seed repeats the same random speeds between 2 and 4 in each run.
        ps->randomSeed = 7;
        ps->bursts = {ParticleBurst{0, 12, 12, 1, 0.1f, 1}};
        world.EndConstruction();
        return ps;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // Owns the objects that the tests hold by raw pointer.
    World world;
};

TEST_F(ParticleTest, BurstPlaysOnActivationAndDiesAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst();
    EXPECT_TRUE(ps->IsPlaying());
    Steps(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    Steps(30);
    EXPECT_EQ(ps->ParticleCount(), 12);  // no second burst
    // 1 + 30 + 40 = 71 frames, about 1.18 s, is past both the lifetime and the duration of 1 s.
    Steps(40);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, DeactivateAndActivateRestartsTheEffect) {
    // A lifetime of 5 s outlasts the 90 frames (1.5 s), so the particles are still there once the
    // duration of 1 s is over.
    ParticleSystem* ps = MakeBurst(5.0f);
    Steps(90);  // past the system's duration: the burst is spent
    ASSERT_EQ(ps->ParticleCount(), 12);
    auto& go = ps->gameObject();
    go.SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    go.SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0, 1e-6);
    Steps(1);
    EXPECT_EQ(ps->ParticleCount(), 12);  // burst fired again from the start
    // Play while playing changes nothing; Stop then Play restarts emission.
    ps->Play();
    Steps(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    ps->Stop();
    ps->Play();
    Steps(1);
    // Stop leaves the first 12 alive and Play fires the burst again, so both sets are counted.
    EXPECT_EQ(ps->ParticleCount(), 24);
}

TEST_F(ParticleTest, StopKeepsOrClearsTheParticles) {
    ParticleSystem* ps = MakeBurst(5.0f);
    Steps(2);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(ps->ParticleCount(), 12);
    ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, RateGravityAndMaximum) {
    world.BeginConstruction();
    auto* ps = ParticleSystem::AddTo(*world.CreateGameObject("Steam"));
    ps->rateOverTime = 30;
    ps->startLifetime = 10;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    ps->maxParticles = 50;
    world.EndConstruction();
    Steps(60);
    // 60 frames are 1 s at 30 a second; one more or less is allowed for where a particle falls
    // between frames.
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    // Falling under gravity from rest: v = -9.81 × age.
    const auto& oldest = ps->Particles().front();
    EXPECT_NEAR(oldest.velocity.y, -9.81f * oldest.age, 0.02f);
    // After 2 s the rate alone would give 60 and none has died yet, so the cap of 50 is what holds
    // the count.
    Steps(60);
    EXPECT_EQ(ps->ParticleCount(), 50);
}

TEST_F(ParticleTest, SizeAndColourFollowTheLifetime) {
    world.BeginConstruction();
    auto* ps = ParticleSystem::AddTo(*world.CreateGameObject("Pop"));
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->startLifetime = 1;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->sizeOverLifetime = engine::FloatCurve::Linear(1, 0);
    ps->colorOverLifetime = engine::Gradient::Between({1, 1, 1, 1}, {1, 0, 0, 0});
    ps->bursts = {ParticleBurst{0, 1, 1, 1, 0.1f, 1}};
    auto* cam = world.CreateGameObject("Cam")->AddComponent<engine::Camera>();
    cam->transform().localPosition = {0, 0, -10};
    world.EndConstruction();
    Steps(30);  // half its life
    engine::CameraView view;
    // The view is filled by hand to match the camera's place, since Collect is called here without
    // the renderer.
    view.position = {0, 0, -10};
    engine::DrawList list;
    ps->gameObject().GetComponent<ParticleSystemRenderer>()->Collect(list, view);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Corners 1 and 2 share an edge of the quad; a diagonal would measure about 1.41 instead of 1.
    float width = glm::length(list.vertices[2].position - list.vertices[1].position);
    EXPECT_NEAR(width, 1.0f, 0.05f);  // 2 × (1 − 0.5)
    // Red is in the lowest byte, then green, blue and alpha in the highest.
    uint32_t c = list.vertices[0].color;
    EXPECT_NEAR((c >> 8) & 0xFF, 128, 4);   // green half way to 0
    EXPECT_NEAR((c >> 24) & 0xFF, 128, 4);  // alpha half way to 0
}

TEST_F(ParticleTest, RendererMaterialCopyLeavesTheSharedOneAlone) {
    ParticleSystem* ps = MakeBurst();
    auto* r = ps->gameObject().GetComponent<ParticleSystemRenderer>();
    // Held before GetMaterial is called, because from then on GetSharedMaterial returns the
    // renderer's own copy and the first material could no longer be reached through it.
    auto shared = r->GetSharedMaterial();
    auto emoji = std::make_shared<engine::Texture2D>(4, 4);
    r->GetMaterial()->SetMainTexture(emoji);
    EXPECT_EQ(r->GetSharedMaterial()->GetMainTexture(), emoji);
    EXPECT_NE(shared->GetMainTexture(), emoji);
    // The copy is made once.
    engine::Material* first = r->GetMaterial();
    EXPECT_EQ(r->GetMaterial(), first);
}

}  // namespace
