// Frames that keep the last picture on screen instead of drawing: while new
// draw states are drawn out of sight, and when the frame ends in a scene load.
// On Mesa's software renderer, which builds a program variant per new state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

class FrameHoldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = engine_test::OpenTestContext(world);
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        world.BeginConstruction();
        auto* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform.localPosition = {0, 0, -10};
        world.EndConstruction();
    }
    void TearDown() override {
        owned.reset();
        context.reset();
    }
    // A quad drawn with a material of its own, blended as asked.
    MeshRenderer* AddQuad(BlendMode blend, float x) {
        auto material = std::make_shared<Material>("Unlit/Color");
        material->state.blend = blend;
        auto* renderer = world.CreateGameObject("Quad")->AddComponent<MeshRenderer>();
        renderer->mesh = MeshPrimitives::Quad(1, 1);
        renderer->SetSharedMaterial(material);
        renderer->transform().localPosition = {x, 0, 0};
        return renderer;
    }
    const Renderer::FrameStats& Step() {
        world.Step(1.0 / 60);
        return renderer().LastFrameStats();
    }
    Renderer& renderer() { return world.GetSystem<Renderer>(); }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> owned = std::make_unique<World>();
    World& world = *owned;
};

TEST_F(FrameHoldTest, NewDrawStatesAreDrawnOutOfSightAtLeastOneAFrame) {
    // Budget 0: one new state a frame, the last frame held meanwhile; then
    // the frame draws everything, and known states cost nothing again.
    renderer().settings.newDrawStateMillisecondsPerFrame = 0.0;
    world.BeginConstruction();
    AddQuad(BlendMode::Opaque, -2);
    AddQuad(BlendMode::AlphaBlend, 0);
    AddQuad(BlendMode::Additive, 2);
    world.EndConstruction();
    for (int frame = 1; frame <= 3; ++frame) {
        const auto& stats = Step();
        EXPECT_EQ(stats.warmUpDraws, 1) << "frame " << frame;
        EXPECT_TRUE(stats.held) << "frame " << frame;
        EXPECT_EQ(stats.drawCalls, 0) << "frame " << frame;
    }
    auto drawn = Step();
    EXPECT_EQ(drawn.warmUpDraws, 0);
    EXPECT_FALSE(drawn.held);
    EXPECT_EQ(drawn.drawCalls, 3);

    // A new quad of a known state draws at once; a new state waits a frame.
    world.BeginConstruction();
    AddQuad(BlendMode::Additive, 3);
    world.EndConstruction();
    drawn = Step();
    EXPECT_FALSE(drawn.held);
    EXPECT_EQ(drawn.warmUpDraws, 0);
    world.BeginConstruction();
    AddQuad(BlendMode::Premultiplied, 1);
    world.EndConstruction();
    EXPECT_EQ(Step().warmUpDraws, 1);
    EXPECT_EQ(Step().drawCalls, 5);
}

TEST_F(FrameHoldTest, TheWarmUpHoldsNoLongerThanTheHoldAllows) {
    // Five new states, one a frame, but at most two frames held: the third
    // frame builds the other three and draws.
    renderer().settings.newDrawStateMillisecondsPerFrame = 0.0;
    renderer().settings.maxFramesHeldForPictures = 2;
    world.BeginConstruction();
    const BlendMode blends[] = {BlendMode::Opaque, BlendMode::AlphaBlend, BlendMode::Additive,
                                BlendMode::Premultiplied, BlendMode::Multiply};
    for (int i = 0; i < 5; ++i) AddQuad(blends[i], -2.0f + i);
    world.EndConstruction();
    EXPECT_TRUE(Step().held);
    EXPECT_TRUE(Step().held);
    const auto& third = Step();
    EXPECT_FALSE(third.held);
    EXPECT_EQ(third.warmUpDraws, 3);
    EXPECT_EQ(third.drawCalls, 5);
}

TEST_F(FrameHoldTest, OverlayPicturesSampledANewWayAreDrawnOutOfSightToo) {
    renderer().settings.newDrawStateMillisecondsPerFrame = 0.0;
    auto smooth = std::make_shared<Texture2D>(Image(4, 4, {255, 0, 0, 255}));
    auto crisp = std::make_shared<Texture2D>(Image(4, 4, {0, 255, 0, 255}));
    crisp->filterMode = FilterMode::Point;
    auto again = std::make_shared<Texture2D>(Image(8, 8, {0, 0, 255, 255}));  // as `smooth`
    auto drawOverlay = [&] {
        renderer().Overlay().DrawTexture({0, 0, 8, 8}, smooth);
        renderer().Overlay().DrawTexture({10, 0, 8, 8}, crisp);
        renderer().Overlay().DrawTexture({20, 0, 8, 8}, again);
        return Step();
    };
    for (int frame = 1; frame <= 2; ++frame) {
        const auto& stats = drawOverlay();
        EXPECT_EQ(stats.warmUpDraws, 1) << "frame " << frame;
        EXPECT_TRUE(stats.held) << "frame " << frame;
    }
    const auto& drawn = drawOverlay();
    EXPECT_FALSE(drawn.held);
    EXPECT_EQ(drawn.overlayQuads, 3);
}

TEST_F(FrameHoldTest, WithoutWarmUpNewStatesDrawInTheirFrame) {
    renderer().settings.newDrawStateMillisecondsPerFrame = -1.0;
    world.BeginConstruction();
    AddQuad(BlendMode::Opaque, -2);
    AddQuad(BlendMode::AlphaBlend, 0);
    world.EndConstruction();
    const auto& stats = Step();
    EXPECT_FALSE(stats.held);
    EXPECT_EQ(stats.warmUpDraws, 0);
    EXPECT_EQ(stats.drawCalls, 2);
}

TEST_F(FrameHoldTest, AFrameThatEndsInASceneLoadShowsTheLastFrameAgain) {
    renderer().settings.newDrawStateMillisecondsPerFrame = -1.0;
    bool built = false;
    world.RegisterScene("Next", [&](Scene&) { built = true; });
    world.BeginConstruction();
    AddQuad(BlendMode::Opaque, 0);
    world.EndConstruction();
    EXPECT_EQ(Step().drawCalls, 1);
    world.LoadScene("Next");
    const auto& loading = Step();
    EXPECT_TRUE(built);
    EXPECT_TRUE(loading.held);
    EXPECT_EQ(loading.drawCalls, 0);
    EXPECT_FALSE(Step().held);
}

}  // namespace
