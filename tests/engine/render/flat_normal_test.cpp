// Lit materials that set no normal map draw with the variant that reads none,
// and look as they would with a flat normal map read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_state_key.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

TEST(FlatNormalTest, OnlyLitMaterialsWithoutANormalMapTakeTheFlatVariant) {
    Material plain("Standard");
    EXPECT_TRUE(ProgramVariantOf(plain) & ProgramVariant::FLAT_NORMAL);
    Material bumped("Standard");
    bumped.SetTexture("_BumpMap", Texture2D::FlatNormal());
    EXPECT_FALSE(ProgramVariantOf(bumped) & ProgramVariant::FLAT_NORMAL);
    // The garment's shader always reads its wrinkles.
    Material cloth("Cloth");
    EXPECT_FALSE(ProgramVariantOf(cloth) & ProgramVariant::FLAT_NORMAL);
    // A cut-out plain material takes both.
    Material cut("Standard");
    cut.SetFloat("_Cutoff", 0.5f);
    EXPECT_EQ(ProgramVariantOf(cut), ProgramVariant::ALPHA_TEST | ProgramVariant::FLAT_NORMAL);
    // Their draws are told apart for the warm-up.
    EXPECT_NE(DrawStateKey(plain), DrawStateKey(bumped));
}

TEST(FlatNormalTest, ALitSphereWithoutANormalMapLooksAsWithAFlatOne) {
    engine_test::KeepGlLoaded();
    auto context = GlContext::CreateHidden(96, 96, GraphicsApi::OpenGL33);
    ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
    Image frames[2];
    for (int withMap = 0; withMap < 2; ++withMap) {
        World world;
        world.screen.width = 96;
        world.screen.height = 96;
        world.BeginConstruction();
        auto* cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
        cam->transform().localPosition = {0, 0, -4};
        auto lit = std::make_shared<Material>("Standard");
        lit->SetMainColor(Color::FromBytes(80, 160, 220));
        lit->SetFloat("_Glossiness", 0.6f);
        if (withMap) lit->SetTexture("_BumpMap", Texture2D::FlatNormal());
        auto* mr = world.CreateGameObject("Ball")->AddComponent<MeshRenderer>();
        mr->mesh = MeshPrimitives::Sphere(1.2f, 32, 16);
        mr->sharedMaterials = {lit};
        world.EndConstruction();
        frames[withMap] = engine_test::StepToDrawnFrame(world);
    }
    ASSERT_EQ(frames[0].Width(), 96);
    ASSERT_EQ(frames[1].Width(), 96);
    int worst = 0, lit = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            Color32 a = frames[0].At(x, y), b = frames[1].At(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (a.b > 60) ++lit;
        }
    EXPECT_GT(lit, 2000) << "the sphere is drawn";
    EXPECT_LE(worst, 3) << "the variant without the map shades differently";
}

}  // namespace
