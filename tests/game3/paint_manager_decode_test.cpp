// With a graphics device a garment's pictures decode in the background: the
// canvas waits for them in later frames instead of stalling the scene's first
// one, and the paint manager sets up its judging once the canvas is ready.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/paint/paint_canvas.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game3/paint_manager.h"

namespace {

using namespace engine;

TEST(PaintManagerDecodeTest, TheCanvasWaitsForItsPictureAndThePainterForTheCanvas) {
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(64, 64, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";

    // A picture big enough that its decode is still running when the scene starts.
    const auto root = std::filesystem::temp_directory_path() / "washday-paint-decode";
    std::filesystem::create_directories(root);
    Image big(1024, 1024);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255};
    ASSERT_TRUE(big.SavePng(root / "garment.png"));
    const auto previousRoot = Assets::Root();
    Assets::SetRoot(root);
    AssetCache::Shared().Clear();
    auto picture = Texture2D::Load("garment");
    Assets::SetRoot(previousRoot);
    ASSERT_TRUE(picture);

    {
        auto owned = std::make_unique<World>();
        World& world = *owned;
        world.screen.width = 64;
        world.screen.height = 64;
        world.BeginConstruction();
        world.CreateGameObject("Main Camera")->AddComponent<Camera>()->gameObject().tag =
            "MainCamera";
        auto* painter = world.CreateGameObject("Painter")->AddComponent<PaintManager>();
        painter->judgmentSize = {64, 64};
        painter->clothList = {[&](Transform* parent) {
            auto* cloth = world.CreateGameObject("Garment");
            cloth->transform.SetParent(parent, false);
            auto material = std::make_shared<Material>("Cloth", "Garment");
            material->SetMainTexture(picture);
            auto* renderer = cloth->AddComponent<MeshRenderer>();
            renderer->mesh = MeshPrimitives::Plane(2, 2, 1, 1);
            renderer->SetSharedMaterial(material);
            cloth->AddComponent<PaintCanvas>();
            return cloth;
        }};
        world.EndConstruction();
        PaintCanvas* canvas = painter->canvas;
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(picture->IsDecoding());

        world.Step(1.0 / 60);
        EXPECT_FALSE(canvas->IsInitialized()) << "the first frame waited for the decode";
        EXPECT_TRUE(painter->checkPixelIndexList.empty());

        for (int frame = 0; frame < 600 && !canvas->IsInitialized(); ++frame) world.Step(1.0 / 60);
        ASSERT_TRUE(canvas->IsInitialized());
        ASSERT_TRUE(painter->IsJudgedSetFixed());
        EXPECT_FALSE(painter->checkPixelIndexList.empty());
        auto target = canvas->GetPaintMainTexture("Garment");
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetImage().At(200, 100), big.At(200, 100));
    }
    AssetCache::Shared().Clear();
    std::filesystem::remove_all(root);
}

}  // namespace
