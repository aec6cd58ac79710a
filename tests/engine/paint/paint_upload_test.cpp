// Painting on a real GL device (Mesa's software renderer): the strokes of a
// frame upload only the rectangle they touched, once, when the frame draws.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/paint/paint_canvas.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

// Draws one frame to get the fresh targets uploaded, paints eleven strokes on one spot, then draws
// again and compares the bytes sent with the dirty rectangle noted in between.
TEST(PaintUploadTest, AFrameOfStrokesUploadsItsDirtyRectangleOnce) {
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(256, 256, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
    // Held by pointer so that the world can be destroyed before the context; GL objects have to be
    // deleted while their context still exists.
    auto owned = std::make_unique<World>();
    World& world = *owned;
    world.screen.width = 256;
    world.screen.height = 256;
    world.BeginConstruction();
    auto* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // Three units above the cloth and turned to look straight down, so the cloth is in view and
    // gets drawn, which is what triggers the upload.
    cam->transform.localPosition = {0, 3, 0};
    cam->transform.SetEulerAngles({90, 0, 0});
    auto material = std::make_shared<Material>("Cloth", "Shirt");
    material->SetTexture("_BumpMap",
                         std::make_shared<Texture2D>(Image(1024, 1024, {90, 160, 230, 255})));
    auto* cloth = world.CreateGameObject("Cloth");
    auto* renderer = cloth->AddComponent<MeshRenderer>();
    renderer->mesh = MeshPrimitives::Plane(2, 2, 1, 1);
    renderer->SetSharedMaterial(material);
    auto* canvas = cloth->AddComponent<PaintCanvas>();
    canvas->paintMainTexture = false;
    world.EndConstruction();

    world.Step(1.0 / 60);  // the fresh targets upload whole
    auto target = canvas->GetPaintNormalTexture("Shirt");
    ASSERT_TRUE(target);
    // If the first upload were still pending, the rectangle would cover the whole texture and hide
    // the size of the strokes.
    ASSERT_TRUE(target->DirtyRect().IsEmpty());

    PaintBrush brush;
    brush.SetBrushNormalTexture(std::make_shared<Texture2D>(Image(32, 32, {128, 128, 255, 255})));
    brush.SetScale(0.05f);
    for (int i = 0; i < 11; ++i) {
        // All strokes share a centre and grow, so the last one sets the rectangle: 0.07 × 1024 is
        // about 72 texels. The first alone, at about 51, would miss the lower bound of 70.
        brush.SetScale(0.05f + i * 0.002f);
        ASSERT_TRUE(canvas->PaintAtUV(brush, {0.5f, 0.5f}));
    }
    // Copied before the next step, because the upload empties the target's rectangle.
    const RectInt dirty = target->DirtyRect();
    EXPECT_LE(dirty.width, 80);
    EXPECT_LE(dirty.height, 80);
    EXPECT_GE(dirty.width, 70);
    world.Step(1.0 / 60);
    EXPECT_TRUE(target->DirtyRect().IsEmpty());
    // Four bytes per texel: a 72 × 72 rectangle takes 20,736 bytes, against 4,194,304 for the
    // whole texture.
    EXPECT_EQ(target->LastUploadBytes(), static_cast<size_t>(dirty.width) * dirty.height * 4);

    owned.reset();
    context.reset();
}

}  // namespace
