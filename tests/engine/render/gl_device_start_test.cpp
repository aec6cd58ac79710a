// What a page's start-up leans on: programs handed to the driver at once and
// asked about later, and framebuffers whose completeness is asked once per
// layout (each question makes the CPU wait for the driver).
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace {

using namespace engine;

class GlDeviceStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = engine_test::OpenTestContext(world);
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
    }
    void TearDown() override {
        owned.reset();
        context.reset();
    }
    GlDevice& Device() { return context->Device(); }
    // How many programs PrepareAllPrograms builds (on a device of its own,
    // replaced by a fresh one).
    int ProgramsInAll() {
        Device().PrepareAllPrograms();
        const int all = Device().ProgramsBuilt();
        context.reset();
        context = GlContext::CreateHidden(64, 64, GraphicsApi::OpenGL33);
        return all;
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> owned = std::make_unique<World>();
    World& world = *owned;
};

TEST_F(GlDeviceStartTest, QueuedProgramsAreBuiltAFewACallOrWhenDrawnWith) {
    const int all = ProgramsInAll();
    ASSERT_TRUE(context);

    Device().QueueAllPrograms();
    EXPECT_EQ(Device().ProgramsBuilt(), 0) << "queued, not built";
    // One drawn with before its turn comes whole: linked, with its uniforms.
    GlProgram* textured = Device().GetProgram(*Shader::Find("Unlit/Texture"));
    ASSERT_TRUE(textured);
    EXPECT_FALSE(textured->linking);
    EXPECT_GE(textured->uViewProj, 0);
    EXPECT_FALSE(textured->materialUniforms.empty()) << "the uniforms were never read";
    // The rest a batch a call, each built once (Mesa's driver says when one is done).
    ASSERT_TRUE(Device().BuildsProgramsAside());
    EXPECT_TRUE(Device().PrepareQueuedPrograms(1));
    EXPECT_EQ(Device().ProgramsBuilt(), 2);
    while (Device().PrepareQueuedPrograms(1)) {
    }
    EXPECT_EQ(Device().ProgramsBuilt(), all);
    for (const auto& shader : Shader::All()) {
        GlProgram* program = Device().GetProgram(*shader);
        ASSERT_TRUE(program) << shader->Name();
        EXPECT_FALSE(program->linking) << shader->Name() << " was never asked about";
        EXPECT_NE(program->id, 0u) << shader->Name();
    }
    EXPECT_EQ(Device().ProgramsBuilt(), all);
}

TEST_F(GlDeviceStartTest, ADriverThatCantSayWhenAProgramIsBuiltIsNotAskedAhead) {
    const int all = ProgramsInAll();
    ASSERT_TRUE(context);
    Device().SetBuildsProgramsAside(false);
    Device().QueueAllPrograms();
    EXPECT_FALSE(Device().PrepareQueuedPrograms(4));
    EXPECT_EQ(Device().ProgramsBuilt(), 0) << "built ahead, waiting for the driver";
    // Drawn with, each is built then, once.
    for (const auto& shader : Shader::All()) {
        ASSERT_TRUE(Device().GetProgram(*shader)) << shader->Name();
        if (shader->HasAlphaTestVariant()) ASSERT_TRUE(Device().GetProgram(*shader, true));
    }
    EXPECT_LE(Device().ProgramsBuilt(), all);
    EXPECT_FALSE(Device().PrepareQueuedPrograms(4));
}

TEST_F(GlDeviceStartTest, FramesBuildTheQueuedProgramsBeforeTheyDraw) {
    const int all = ProgramsInAll();
    ASSERT_TRUE(context);
    Device().QueueAllPrograms();
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    world.EndConstruction();
    int frames = 0;
    while (Device().ProgramsBuilt() < all && frames < 10 * all) {
        world.Step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(Device().ProgramsBuilt(), all) << "the frames left programs unbuilt";
    EXPECT_GT(frames, 2) << "all at once, not a few a frame";
}

TEST_F(GlDeviceStartTest, AStageThatDoesNotCompileIsNamedWithTheCompilersWords) {
    const auto base = Shader::Find("Unlit/Color");
    struct Case {
        const char* name;
        bool brokenVertex;
        const char* said;
    };
    for (const Case& c : {Case{"Test/BrokenVertex", true, "(vertex) failed to compile"},
                          Case{"Test/BrokenFragment", false, "(fragment) failed to compile"}}) {
        Shader broken(c.name, c.brokenVertex ? "void main() { nonsense; }" : base->VertexSource(),
                      c.brokenVertex ? base->FragmentSource() : "void main() { nonsense; }",
                      RenderState{}, {});
        LogCapture log;
        EXPECT_EQ(Device().GetProgram(broken), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Shader ") + c.name + " " + c.said))
            << c.name;
        EXPECT_TRUE(log.Contains(LogType::Error, "nonsense")) << "the compiler's words";
        // Asked again: the same failure, not a second build.
        const int built = Device().ProgramsBuilt();
        EXPECT_EQ(Device().GetProgram(broken), nullptr);
        EXPECT_EQ(Device().ProgramsBuilt(), built);
    }
}

TEST_F(GlDeviceStartTest, FramebufferCompletenessIsAskedOncePerLayoutAtAnySize) {
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    auto* quad = world.CreateGameObject("Quad")->AddComponent<MeshRenderer>();
    quad->mesh = MeshPrimitives::Quad(1, 1);
    quad->sharedMaterials = {std::make_shared<Material>("Unlit/Color")};
    world.EndConstruction();
    world.Step(1.0 / 60);
    const int afterFirst = Device().FramebufferChecks();
    EXPECT_EQ(afterFirst, 1) << "the frame's target";
    // The screen changes size (a turned phone, the dynamic scale): new targets, no question.
    for (auto [w, h] : {std::pair{48, 64}, std::pair{64, 40}, std::pair{32, 32}}) {
        world.screen.width = w;
        world.screen.height = h;
        world.Step(1.0 / 60);
        EXPECT_TRUE(world.GetSystem<Renderer>().LastFrameStats().presented);
    }
    EXPECT_EQ(Device().FramebufferChecks(), afterFirst);
    // Render targets: one question for those without depth, one for those with it.
    for (auto [side, depth] :
         {std::pair{16, 0}, std::pair{24, 0}, std::pair{16, 24}, std::pair{8, 24}}) {
        RenderTexture target(side, side, depth);
        EXPECT_NE(target.PrepareFramebuffer(), 0u);
    }
    EXPECT_EQ(Device().FramebufferChecks(), afterFirst + 2);
}

}  // namespace
