// GPU time by pass and draw: the report's figures, and a real frame's parts
// named in it (Mesa's llvmpipe, timed between glFinish calls).
#include "engine/render/gpu_times.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

TEST(GpuTimesTest, ReportsEachLabelsMeanAFrameLargestFirstAndStartsOver) {
    GpuTimes times;
    times.Add("ui", 2.0);
    times.Add("scene floor", 5.0);
    times.Add("scene floor", 7.0);
    times.Add("never drawn", 0.0);
    times.CountFrame();
    times.CountFrame();
    const std::string report = times.TakeReport("Game3");
    EXPECT_NE(report.find("gpu-times Game3: frames 2, total 7.00 ms a frame"), std::string::npos)
        << report;
    const size_t floor = report.find("scene floor");
    const size_t ui = report.find("ui ");
    ASSERT_NE(floor, std::string::npos) << report;
    ASSERT_NE(ui, std::string::npos) << report;
    EXPECT_LT(floor, ui) << report;
    EXPECT_NE(report.find(" 6.000 ms  85.7 %"), std::string::npos) << report;
    EXPECT_NE(report.find(" 1.000 ms  14.3 %"), std::string::npos) << report;
    EXPECT_EQ(report.find("never drawn"), std::string::npos) << report;
    // What was reported is not reported again.
    EXPECT_EQ(times.TakeReport("Game3"), "");
}

TEST(GpuTimesTest, AFramesPassesAndDrawsAreTimedUnderTheirNamesWhenAskedFor) {
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(64, 96, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
    setenv("WASHDAY_GPU_TIMES", "1", 1);
    auto world = std::make_unique<World>();
    world->GetSystem<Renderer>();  // reads the switch as it starts
    unsetenv("WASHDAY_GPU_TIMES");
    world->screen.width = 64;
    world->screen.height = 96;
    world->BeginConstruction();
    auto* camObj = world->CreateGameObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->transform().localPosition = {0, 0, -10};
    auto board = std::make_shared<Material>("Unlit/Color", "test_board");
    auto* mr = world->CreateGameObject("Board")->AddComponent<MeshRenderer>();
    mr->mesh = MeshPrimitives::Quad(4, 4);
    mr->sharedMaterials = {board};
    world->EndConstruction();
    for (int i = 0; i < 4; ++i) engine_test::StepToDrawnFrame(*world);

    ::testing::internal::CaptureStderr();
    world.reset();  // the renderer reports what it timed as it goes
    const std::string report = ::testing::internal::GetCapturedStderr();
    context.reset();
    EXPECT_NE(report.find("gpu-times"), std::string::npos) << report;
    EXPECT_NE(report.find("between glFinish calls"), std::string::npos) << report;
    EXPECT_NE(report.find("scene test_board"), std::string::npos) << report;
    EXPECT_NE(report.find("scene clear"), std::string::npos) << report;
    EXPECT_NE(report.find("resolve into the window"), std::string::npos) << report;
}

TEST(GpuTimesTest, NothingIsReportedUnlessAskedFor) {
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(64, 96, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context);
    unsetenv("WASHDAY_GPU_TIMES");
    auto world = std::make_unique<World>();
    world->screen.width = 64;
    world->screen.height = 96;
    world->BeginConstruction();
    world->CreateGameObject("Main Camera")->AddComponent<Camera>();
    world->EndConstruction();
    engine_test::StepToDrawnFrame(*world);
    ::testing::internal::CaptureStderr();
    world.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("gpu-times"), std::string::npos);
}

}  // namespace
