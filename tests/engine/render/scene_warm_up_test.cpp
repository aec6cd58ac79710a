// When a scene has loaded, everything it can draw is drawn once out of sight,
// so that effects switched on later, copies of templates and passes into
// render targets build nothing in the frame they first appear. On Mesa's
// software renderer, which builds a program variant per new draw state.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

constexpr int LIQUID_LAYER = 8;

class SceneWarmUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = engine_test::OpenTestContext(world);
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        world.GetSystem<Renderer>();  // before the first load, as at boot
        world.RegisterScene("Play", [this](Scene&) { Build(); });
    }
    void TearDown() override {
        owned.reset();
        context.reset();
    }
    static std::shared_ptr<Material> Blended(const char* shader, BlendMode blend) {
        auto material = std::make_shared<Material>(shader);
        material->state.blend = blend;
        return material;
    }
    MeshRenderer* AddQuad(std::shared_ptr<Material> material, Transform* parent, float x,
                          int layer = 0) {
        auto* object = world.CreateGameObject("Quad", parent);
        object->SetLayer(layer);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = MeshPrimitives::Quad(1, 1);
        renderer->SetSharedMaterial(std::move(material));
        renderer->transform().localPosition = {x, 0, 0};
        return renderer;
    }
    // A camera, a quad in sight, an effect switched off, a template's
    // material no renderer holds yet, and a camera drawing one layer into a
    // render target (whose only renderer is off at first).
    void Build() {
        auto* cam = world.CreateGameObject("Main Camera");
        cam->AddComponent<Camera>()->cullingMask &= ~(1u << LIQUID_LAYER);
        cam->transform.localPosition = {0, 0, -10};
        AddQuad(Blended("Unlit/Color", BlendMode::Opaque), nullptr, -2);
        effect = world.CreateGameObject("Effect");
        effect->SetActive(false);
        AddQuad(Blended("Unlit/Texture", BlendMode::AlphaBlend), &effect->transform, 0);
        templateMaterial = Blended("Standard", BlendMode::Additive);

        auto* liquidCam = world.CreateGameObject("Liquid Camera");
        liquidCam->transform.localPosition = {0, 0, -10};
        auto* liquid = liquidCam->AddComponent<Camera>();
        liquid->cullingMask = 1u << LIQUID_LAYER;
        liquid->depth = -1;
        liquid->targetTexture = std::make_shared<RenderTexture>(16, 16, 0);
        liquidBlob = AddQuad(Blended("Unlit/Color", BlendMode::Additive), nullptr, 1, LIQUID_LAYER);
        liquidBlob->gameObject().SetActive(false);
    }
    const Renderer::FrameStats& Step() {
        world.Step(1.0 / 60);
        return world.GetSystem<Renderer>().LastFrameStats();
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> owned = std::make_unique<World>();
    World& world = *owned;
    GameObject* effect = nullptr;
    MeshRenderer* liquidBlob = nullptr;
    std::shared_ptr<Material> templateMaterial;
};

// Steps through the frames held for the load's warm-up; how many there were.
int StepThroughWarmUp(const std::function<const Renderer::FrameStats&()>& step) {
    int held = 0;
    while (step().held && held < 200) ++held;
    return held;
}

TEST_F(SceneWarmUpTest, WhatTheSceneSwitchesOnLaterBuildsNothingInItsFrame) {
    ASSERT_TRUE(world.LoadSceneNow("Play"));
    StepThroughWarmUp([this]() -> const Renderer::FrameStats& { return Step(); });
    const auto& first = world.GetSystem<Renderer>().LastFrameStats();
    EXPECT_FALSE(first.held);
    EXPECT_EQ(first.coldDraws, 0) << "the load warmed what the first frame draws";
    Step();
    const int programs = context->Device().ProgramsBuilt();

    // The effect goes on, a template is copied in, the liquid starts.
    world.BeginConstruction();
    effect->SetActive(true);
    AddQuad(templateMaterial, nullptr, 2);
    liquidBlob->gameObject().SetActive(true);
    world.EndConstruction();
    const auto& later = Step();
    EXPECT_FALSE(later.held);
    EXPECT_EQ(later.warmUpDraws, 0);
    EXPECT_EQ(later.coldDraws, 0);
    EXPECT_EQ(later.drawCalls, 4);
    EXPECT_EQ(context->Device().ProgramsBuilt(), programs);
}

TEST_F(SceneWarmUpTest, ADrawStateNothingWarmedIsCountedCold) {
    // Without warm-ups a new state is drawn cold, once.
    world.GetSystem<Renderer>().settings.newDrawStateMillisecondsPerFrame = -1.0;
    ASSERT_TRUE(world.LoadSceneNow("Play"));
    EXPECT_EQ(Step().coldDraws, 1);
    EXPECT_EQ(Step().coldDraws, 0);
    world.BeginConstruction();
    effect->SetActive(true);
    world.EndConstruction();
    EXPECT_EQ(Step().coldDraws, 1);
}

TEST_F(SceneWarmUpTest, TheLoadsWarmUpIsSpreadOverHeldFramesWhileTheGamePlaysOn) {
    // No time a frame: one state a frame, the last frame on screen meanwhile,
    // and the scene's own frames run on.
    Renderer& renderer = world.GetSystem<Renderer>();
    renderer.settings.newDrawStateMillisecondsPerFrame = 0.0;
    ASSERT_TRUE(world.LoadSceneNow("Play"));
    const int startFrame = world.time.frameCount;
    int held = 0;
    for (const Renderer::FrameStats* s = &Step(); s->held && held < 200; s = &Step()) {
        EXPECT_EQ(s->warmUpDraws, 1) << "held frame " << held;
        ++held;
    }
    EXPECT_GE(held, 4) << "the scene, its effect, the template and the liquid pass";
    EXPECT_EQ(world.time.frameCount, startFrame + held + 1);
    const auto& drawn = renderer.LastFrameStats();
    EXPECT_EQ(drawn.coldDraws, 0);
    EXPECT_LE(drawn.warmUpDraws, 1) << "the last one may go with the frame that shows the scene";
}

TEST_F(SceneWarmUpTest, PastItsHoldTheRestOfTheWarmUpIsDrawnAtOnce) {
    Renderer& renderer = world.GetSystem<Renderer>();
    renderer.settings.newDrawStateMillisecondsPerFrame = 0.0;
    renderer.settings.maxFramesHeldForSceneWarmUp = 2;
    ASSERT_TRUE(world.LoadSceneNow("Play"));
    EXPECT_TRUE(Step().held);
    EXPECT_TRUE(Step().held);
    const auto& third = Step();
    EXPECT_FALSE(third.held);
    EXPECT_GE(third.warmUpDraws, 2) << "the rest, with the frame drawn";
    EXPECT_EQ(third.coldDraws, 0);
}

TEST_F(SceneWarmUpTest, WithoutHoldsTheWholeWarmUpIsDrawnInTheLoadsFrame) {
    Renderer& renderer = world.GetSystem<Renderer>();
    renderer.settings.newDrawStateMillisecondsPerFrame = 0.0;
    renderer.settings.maxFramesHeldForSceneWarmUp = 0;
    ASSERT_TRUE(world.LoadSceneNow("Play"));
    const auto& first = Step();
    EXPECT_FALSE(first.held);
    EXPECT_EQ(first.warmUpDraws, 0) << "nothing was left for the first frame";
    EXPECT_EQ(first.coldDraws, 0);
}

TEST_F(SceneWarmUpTest, TheLoadWarmsInTheTargetsTheSceneIsDrawnIn) {
    // The page caps the scene's pixels: a warm-up that made the frame's
    // targets at the screen's size would have the next frame make them again
    // at the capped one, two whole screens of buffers in the load's frames.
    Renderer& renderer = world.GetSystem<Renderer>();
    renderer.settings.dynamicResolution.enabled = true;
    renderer.settings.dynamicResolution.maxPixels = 32.0 * 32.0;
    renderer.settings.dynamicResolution.minScale = 0.25f;
    world.RegisterScene(
        "Empty", [this](Scene&) { world.CreateGameObject("Main Camera")->AddComponent<Camera>(); });
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    Step();
    ASSERT_LT(Step().sceneScale, 1.0f);
    const int made = renderer.FrameTargetsMade();
    ASSERT_GE(made, 1);

    ASSERT_TRUE(world.LoadSceneNow("Play"));
    StepThroughWarmUp([this]() -> const Renderer::FrameStats& { return Step(); });
    Step();
    EXPECT_EQ(renderer.FrameTargetsMade(), made);
    EXPECT_EQ(Step().coldDraws, 0);
}

}  // namespace
