// Pictures let go of their CPU pixels once they are on the GPU, unless loaded
// to keep them: drawn on a real GL device (Mesa's software renderer).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

class TextureCpuCopyTest : public ::testing::Test {
  protected:
    // One folder per test: ctest runs them side by side.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("washday-texture-cpu-copy-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path previousRoot = Assets::Root();
    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> world;
    Material* material = nullptr;

    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Pictures");
        for (auto [name, colour] : {std::pair{"plain", Color32{200, 40, 20, 255}},
                                    std::pair{"kept", Color32{20, 200, 40, 255}},
                                    std::pair{"other", Color32{20, 40, 200, 255}}})
            ASSERT_TRUE(
                Image(32, 32, colour).SavePng(root / "Pictures" / (std::string(name) + ".png")));
        Assets::SetRoot(root);
        AssetCache::Shared().Clear();
        engine_test::KeepGlLoaded();
        context = GlContext::CreateHidden(64, 64, GraphicsApi::OpenGL33);
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        world = std::make_unique<World>();
        world->screen.width = world->screen.height = 64;
        world->BeginConstruction();
        auto* cam = world->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform.localPosition = {0, 0, -10};
        auto shared = std::make_shared<Material>("Unlit/Texture", "Picture");
        material = shared.get();
        auto* quad = world->CreateGameObject("Quad");
        auto* renderer = quad->AddComponent<MeshRenderer>();
        renderer->mesh = MeshPrimitives::Quad(20, 20);
        renderer->sharedMaterials = {shared};
        world->EndConstruction();
    }
    void TearDown() override {
        world.reset();
        context.reset();
        AssetCache::Shared().Clear();
        AssetCache::Shared().SetBudget(
            AssetCache::BudgetForDevice(AssetCache::DeviceMemoryBytes()));
        Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // The colour the camera sees in the middle of the next frame drawn (a
    // frame waits for a picture still decoding).
    Color32 Drawn() { return engine_test::StepToDrawnFrame(*world).At(32, 32); }
};

TEST_F(TextureCpuCopyTest, ADrawnPictureLetsGoOfItsPixelsYetDrawsAndReadsTheSame) {
    auto picture = Texture2D::Load("Pictures/plain");
    material->SetMainTexture(picture);
    EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255}));
    EXPECT_FALSE(picture->HasCpuPixels());
    EXPECT_EQ(picture->MemoryBytes(), 0u);
    EXPECT_GT(picture->GpuBytes(), 0u);
    EXPECT_EQ(picture->Width(), 32);
    EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255})) << "drawn again from the GPU copy";
    // Read on the CPU after all: decoded again, the same pixels, kept since.
    EXPECT_EQ(picture->GetImage().At(5, 5), (Color32{200, 40, 20, 255}));
    EXPECT_TRUE(picture->HasCpuPixels());
    EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255}));
    EXPECT_TRUE(picture->HasCpuPixels());
}

TEST_F(TextureCpuCopyTest, APictureLoadedToKeepItsPixelsOrPaintedKeepsThem) {
    auto kept = Texture2D::Load("Pictures/kept", true);
    material->SetMainTexture(kept);
    EXPECT_EQ(Drawn(), (Color32{20, 200, 40, 255}));
    EXPECT_TRUE(kept->HasCpuPixels());

    auto painted = Texture2D::Load("Pictures/plain");
    painted->SetPixel(0, 0, Color::White());
    material->SetMainTexture(painted);
    EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255}));
    EXPECT_TRUE(painted->HasCpuPixels());
    EXPECT_EQ(painted->GetImage().At(0, 0), (Color32{255, 255, 255, 255}));
}

TEST_F(TextureCpuCopyTest, APictureTheCacheLetsGoFreesItsGpuCopyAndComesBackWhole) {
    // Room for one picture's GPU copy only, counted with its mip chain.
    AssetCache::Shared().SetBudget(32 * 32 * 4);
    std::weak_ptr<Texture2D> first;
    size_t firstGpuBytes = 0;
    {
        auto plain = Texture2D::Load("Pictures/plain");
        first = plain;
        material->SetMainTexture(plain);
        EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255}));
        firstGpuBytes = plain->GpuBytes();
    }
    ASSERT_GT(firstGpuBytes, 0u);
    const size_t gpuBefore = Texture::AllGpuBytes();
    // The scene is gone; the next one's picture loads, and the one nothing
    // draws any more is let go.
    material->SetMainTexture(Texture2D::White());
    material->SetMainTexture(Texture2D::Load("Pictures/other"));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Texture::AllGpuBytes(), gpuBefore - firstGpuBytes);
    EXPECT_EQ(Drawn(), (Color32{20, 40, 200, 255}));

    // The game comes back to it: read from its file again, drawn as before.
    auto again = Texture2D::Load("Pictures/plain");
    material->SetMainTexture(again);
    EXPECT_EQ(Drawn(), (Color32{200, 40, 20, 255}));
    EXPECT_EQ(again->Width(), 32);
    EXPECT_EQ(again->GetImage().At(3, 3), (Color32{200, 40, 20, 255}));
}

}  // namespace
