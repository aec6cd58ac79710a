/*
 * Presses brushes onto a small cloth and reads single texels back from the targets a PaintCanvas
 * paints on. The fixture builds a world with one cloth before each test; a stroke then goes in as
 * a uv, a ray hit or a world point, and its result is read from the canvas's normal or main
 * target. Strokes add up on a target until ResetPaint starts it again from the material's own
 * textures, so strokes that must not influence each other need a reset between them. The last two
 * tests work without the fixture: a canvas with nothing to paint on, and the texture_readback
 * helpers.
 */
#include "engine/paint/paint_canvas.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/paint/texture_readback.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"

namespace {

using namespace engine;

// Differs from FLAT in red, green and blue, so a texel shows clearly whether a stroke reached it.
// FLAT is the usual normal-map encoding of a normal pointing straight out of the surface.
constexpr Color32 WRINKLED{90, 160, 230, 255};
constexpr Color32 FLAT{128, 128, 255, 255};

// A 2 × 2 cloth on the floor (u along +x, v along +z) with a 64² wrinkled
// normal map and a plain main texture.
class PaintCanvasTest : public ::testing::Test {
  protected:
    World world;
    // The raw pointers refer to objects created through the world and are not freed here.
    GameObject* cloth = nullptr;
    MeshRenderer* renderer = nullptr;
    PaintCanvas* canvas = nullptr;
    std::shared_ptr<Material> material;
    // Kept so that tests can compare the targets with the originals and see that painting left
    // these alone.
    std::shared_ptr<Texture2D> ownMain, ownNormal;
    PaintBrush iron;

    void SetUp() override {
        ownMain = std::make_shared<Texture2D>(Image(64, 64, {200, 30, 30, 255}));
        ownNormal = std::make_shared<Texture2D>(Image(64, 64, WRINKLED));
        material = std::make_shared<Material>("Cloth", "Shirt");
        material->SetMainTexture(ownMain);
        material->SetTexture("_BumpMap", ownNormal);
        world.BeginConstruction();
        cloth = world.CreateGameObject("Cloth");
        // Away from the origin, so a world point used as a local one would miss the cloth, which
        // spans -1 to 1 in its own space.
        cloth->transform.localPosition = {10, 0, 0};
        renderer = cloth->AddComponent<MeshRenderer>();
        renderer->mesh = MeshPrimitives::Plane(2, 2, 2, 2);
        renderer->SetSharedMaterial(material);
        canvas = cloth->AddComponent<PaintCanvas>();
        world.EndConstruction();

        iron.SetBrushNormalTexture(std::make_shared<Texture2D>(Image(8, 8, FLAT)));
        // The scale is a fraction of the target's width: 0.25 of 64 texels makes a stroke about 16
        // texels wide.
        iron.SetScale(0.25f);
    }
    // Asks the canvas for the target on each call, because ResetPaint can replace it. Both uv
    // parts must stay below 1: 0.75 reads column 48, but 1.0 would give 64, one past the last
    // column.
    Color32 NormalAt(glm::vec2 uv) {
        auto rt = canvas->GetPaintNormalTexture("Shirt");
        return rt->GetImage().At(static_cast<int>(uv.x * 64), static_cast<int>(uv.y * 64));
    }
};

TEST_F(PaintCanvasTest, TargetsAreCopiesOfTheOwnTexturesOnTheRenderersOwnMaterial) {
    int raised = 0;
    canvas->AddInitializedListener([&](PaintCanvas& c) {
        ++raised;
        EXPECT_EQ(&c, canvas);
    });
    // The listener was added after construction and is still called, so the targets must come into
    // being during this step.
    world.Step(1.0 / 60);
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(canvas->MaterialNames(), std::vector<std::string>{"Shirt"});
    auto normal = canvas->GetPaintNormalTexture("Shirt");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->GetImage(), ownNormal->GetImage());
    EXPECT_EQ(canvas->GetPaintMainTexture("Shirt")->GetImage(), ownMain->GetImage());
    // The renderer's own material shows the target, while the shared one, which other renderers
    // could use too, keeps the original.
    EXPECT_EQ(renderer->GetMaterial()->GetTexture("_BumpMap"), normal);
    EXPECT_EQ(material->GetTexture("_BumpMap"), ownNormal) << "the shared material is untouched";
    EXPECT_EQ(canvas->GetMainTexture("Shirt"), ownMain);
    EXPECT_EQ(canvas->GetPaintNormalTexture("Pants"), nullptr);
}

TEST_F(PaintCanvasTest, StrokesAtEveryKindOfSpotPressTheSameTexel) {
    // The texel at uv (0.75, 0.25) lies at world (10.5, 0, -0.5).
    const glm::vec3 world{10.5f, 0.0f, -0.5f};
    RaycastHit hit;
    hit.gameObject = cloth;
    hit.point = world;
    hit.triangleIndex = 3;
    hit.textureCoord = {0.75f, 0.25f};
    RaycastHit boxHit = hit;  // a shape without triangles
    // With no triangle the uv of the hit means nothing. If the canvas used this (0, 0) anyway, the
    // stroke would land in a corner and the check at (0.75, 0.25) would fail.
    boxHit.triangleIndex = -1;
    boxHit.textureCoord = {0, 0};
    struct Case {
        const char* name;
        // Deferred, so that each stroke runs inside the loop, after the reset.
        std::function<bool()> stroke;
    };
    // The last two start off the surface, 3 above and 2 below it, and must still come down on the
    // same texel.
    const Case cases[] = {
        {"uv",
         [&] {
             return canvas->PaintAtUV(iron, {0.75f, 0.25f});
         }},
        {"ray hit", [&] { return canvas->Paint(iron, hit); }},
        {"hit without triangles", [&] { return canvas->Paint(iron, boxHit); }},
        {"world point",
         [&] { return canvas->PaintAtWorldPoint(iron, world + glm::vec3(0, 3, 0)); }},
        {"nearest",
         [&] { return canvas->PaintAtNearestSurface(iron, world + glm::vec3(0, -2, 0)); }},
    };
    for (const Case& c : cases) {
        // Without this, the flat texel left by the previous case would let a stroke that does
        // nothing pass.
        canvas->ResetPaint();
        ASSERT_EQ(NormalAt({0.75f, 0.25f}), WRINKLED) << c.name;
        EXPECT_TRUE(c.stroke()) << c.name;
        EXPECT_EQ(NormalAt({0.75f, 0.25f}), FLAT) << c.name;
        EXPECT_EQ(NormalAt({0.25f, 0.75f}), WRINKLED) << c.name << ": far from the stroke";
    }
}

TEST_F(PaintCanvasTest, StrokesThatFindNoSpotFail) {
    RaycastHit other;
    GameObject* floor = world.CreateGameObject("Floor");
    other.gameObject = floor;
    other.triangleIndex = 0;
    EXPECT_FALSE(canvas->Paint(iron, other));
    // The cloth ends at x = 11, so this point is 3 beyond its edge. Projection fails there,
    // whereas the nearest-surface search below still finds a spot on the cloth.
    EXPECT_FALSE(canvas->PaintAtWorldPoint(iron, {14, 0, 0}))  // beside the cloth
        << "a point over no triangle cannot be projected";
    EXPECT_TRUE(canvas->PaintAtNearestSurface(iron, {14, 0, 0}));
    EXPECT_FALSE(canvas->PaintAtUV(iron, {NAN, 0.5f}));
}

TEST_F(PaintCanvasTest, OnlyTheChosenPartIsPainted) {
    // The brush now carries both a colour and a normal, so the two flags alone decide which target
    // changes.
    iron.SetBrushTexture(std::make_shared<Texture2D>(Image(8, 8, {0, 0, 255, 255})));
    canvas->paintMainTexture = false;
    ASSERT_TRUE(canvas->PaintAtUV(iron, {0.5f, 0.5f}));
    EXPECT_EQ(canvas->GetPaintMainTexture("Shirt")->GetImage(), ownMain->GetImage());
    EXPECT_EQ(NormalAt({0.5f, 0.5f}), FLAT);
    canvas->paintMainTexture = true;
    canvas->paintNormalMap = false;
    // Clears the flat texel of the first stroke, which would otherwise still be there when the
    // normal is checked.
    canvas->ResetPaint();
    ASSERT_TRUE(canvas->PaintAtUV(iron, {0.5f, 0.5f}));
    EXPECT_EQ(NormalAt({0.5f, 0.5f}), WRINKLED);
    EXPECT_EQ(canvas->GetPaintMainTexture("Shirt")->GetImage().At(32, 32),
              (Color32{0, 0, 255, 255}));
}

TEST_F(PaintCanvasTest, NormalBlendAndBrushAlphaSetHowFarTheNormalMoves) {
    iron.SetNormalBlend(0.5f);
    canvas->PaintAtUV(iron, {0.5f, 0.5f});
    const Color32 half = NormalAt({0.5f, 0.5f});
    // Halfway from 90 to 128 is 109; for blue, 242.5 falls between two bytes, hence the tolerance
    // of 1.
    EXPECT_NEAR(half.r, (90 + 128) / 2, 1);
    EXPECT_NEAR(half.b, (230 + 255) / 2, 1);
    canvas->ResetPaint();
    iron.SetNormalBlend(1.0f);
    // Alpha scales the normal's change as well: even at full blend, an alpha of zero leaves the
    // texel as it was.
    iron.color.a = 0.0f;
    canvas->PaintAtUV(iron, {0.5f, 0.5f});
    EXPECT_EQ(NormalAt({0.5f, 0.5f}), WRINKLED);
    // Fractions are clamped.
    iron.SetNormalBlend(7.0f);
    iron.SetScale(-1.0f);
    EXPECT_EQ(iron.NormalBlend(), 1.0f);
    EXPECT_EQ(iron.Scale(), 0.0f);
}

TEST_F(PaintCanvasTest, EraseUndoesPaintAndResetStartsOver) {
    canvas->PaintAtUV(iron, {0.5f, 0.5f});
    ASSERT_EQ(NormalAt({0.5f, 0.5f}), FLAT);
    EXPECT_TRUE(canvas->EraseAtUV(iron, {0.5f, 0.5f}));
    EXPECT_EQ(NormalAt({0.5f, 0.5f}), WRINKLED);

    int raised = 0;
    // Added when the targets already exist, so the stroke that follows must not raise it; the
    // single call comes from the reset.
    const int id = canvas->AddInitializedListener([&](PaintCanvas&) { ++raised; });
    canvas->PaintAtUV(iron, {0.2f, 0.2f});
    canvas->ResetPaint();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(canvas->GetPaintNormalTexture("Shirt")->GetImage(), ownNormal->GetImage());
    canvas->RemoveInitializedListener(id);
    canvas->ResetPaint();
    EXPECT_EQ(raised, 1);
}

TEST_F(PaintCanvasTest, ASetTargetIsPaintedAndShownUntilTheNextReset) {
    // Half the size of the cloth's own texture, so uv 0.5 must land on texel 16 here, not 32.
    auto layer = std::make_shared<RenderTexture>(32, 32, 32);
    layer->Clear(Color(1, 1, 1, 0));
    canvas->SetPaintMainTexture("Shirt", layer);
    EXPECT_EQ(renderer->GetMaterial()->GetMainTexture(), layer);
    PaintBrush stain(std::make_shared<Texture2D>(Image(8, 8, {255, 255, 255, 255})), 0.5f,
                     Color(0.4f, 0.2f, 0.0f, 1.0f));
    ASSERT_TRUE(canvas->PaintAtUV(stain, {0.5f, 0.5f}));
    // The opaque stain replaces the transparent white: 0.4 × 255 = 102 and 0.2 × 255 = 51.
    EXPECT_EQ(layer->GetImage().At(16, 16), (Color32{102, 51, 0, 255}));
    canvas->ResetPaint();
    EXPECT_NE(canvas->GetPaintMainTexture("Shirt"), layer);
    EXPECT_EQ(canvas->GetPaintMainTexture("Shirt")->GetImage(), ownMain->GetImage());
}

TEST(PaintCanvasSetupTest, WithoutARendererNothingIsPaintedAndAWarningSaysWhy) {
    World world;
    // Must exist before the canvas is added, so that the warning is caught whichever call logs it.
    LogCapture log;
    auto* canvas = world.CreateGameObject("Bare")->AddComponent<PaintCanvas>();
    PaintBrush brush(Texture2D::White(), 0.5f, Color::Red());
    EXPECT_FALSE(canvas->PaintAtUV(brush, {0.5f, 0.5f}));
    EXPECT_TRUE(log.Contains("PaintCanvas needs a MeshRenderer with materials: Bare"));
}

TEST(TextureReadbackTest, CopiesResizesAndReadsPixels) {
    Image img(4, 2, {255, 0, 0, 255});
    img.At(3, 1) = {0, 0, 255, 0};
    Texture2D tex(img);
    EXPECT_EQ(texture_readback::ToImage(tex), img);
    const Image half = texture_readback::Resized(tex, 2, 1);
    EXPECT_EQ(half.Width(), 2);
    EXPECT_EQ(half.Height(), 1);
    const auto px = texture_readback::Pixels(tex);
    ASSERT_EQ(px.size(), 8u);
    // Pixels run row by row: column 3 of row 1 in a 4 wide image is index 1 × 4 + 3 = 7. Its
    // colour survives although its alpha is zero.
    EXPECT_EQ(px[7], Color(0, 0, 1, 0));
    EXPECT_EQ(px[0], Color(1, 0, 0, 1));
}

}  // namespace
