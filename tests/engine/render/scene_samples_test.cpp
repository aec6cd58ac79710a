// Multisampling of the 3D scene where the pixel cap draws it below the
// screen's size (the browser's dense screens): off when asked, decided by the
// cap and not by frames running long.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

struct Case {
    const char* name;
    bool multisampleCapped;
    double maxPixels;  // against a 64 x 96 screen (6,144 pixels)
    bool wantSamples;
};

class SceneSamplesTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneSamplesTest, TheCappedSceneIsMultisampledOnlyWhenAsked) {
    const Case& c = GetParam();
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(64, 96, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
    {
        World world;
        world.screen.width = 64;
        world.screen.height = 96;
        world.BeginConstruction();
        world.CreateGameObject("Main Camera")->AddComponent<Camera>();
        world.EndConstruction();
        Renderer& r = world.GetSystem<Renderer>();
        r.settings.msaaSamples = 4;
        r.settings.multisampleCappedScene = c.multisampleCapped;
        r.settings.dynamicResolution.enabled = true;
        r.settings.dynamicResolution.maxPixels = c.maxPixels;
        r.settings.dynamicResolution.minScale = 0.5f;
        engine_test::StepToDrawnFrame(world);
        EXPECT_EQ(r.LastFrameStats().sceneSamples, c.wantSamples ? 4 : 0);
        // Frames running long lower the scale; the samples stay as they were.
        for (int i = 0; i < 40; ++i) {
            world.Step(0.1);
        }
        EXPECT_LT(r.LastFrameStats().sceneScale, c.maxPixels > 0 ? 0.71f : 1.0f);
        EXPECT_EQ(r.LastFrameStats().sceneSamples, c.wantSamples ? 4 : 0);
    }
    context.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneSamplesTest,
                         ::testing::Values(Case{"CappedNotMultisampled", false, 3000.0, false},
                                           Case{"UncappedMultisampled", false, 0.0, true},
                                           Case{"UnderTheCapMultisampled", false, 10000.0, true},
                                           Case{"CappedMultisampledWhenAsked", true, 3000.0, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

}  // namespace
