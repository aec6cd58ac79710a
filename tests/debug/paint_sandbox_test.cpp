// The painting sandboxes: TestPaint where it differs from the ironing game's
// painter, the iron-vertex model and the scaling block.
#include <gtest/gtest.h>

#include "debug/iron_test_view.h"
#include "debug/scaling_object.h"
#include "debug/test_paint.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"

namespace {

using engine::Color32;

// Normals stored as colours. FLAT is the usual encoding of a normal pointing straight out of the
// surface, and WRINKLED differs from it in red, green and blue, so the two cannot be confused by
// an exact comparison.
constexpr Color32 WRINKLED{90, 160, 230, 255};
constexpr Color32 FLAT{128, 128, 255, 255};
// Pixel indices run row by row, index = y * 8 + x. The flat row is 0 to 7, which leaves 8 to 63,
// 56 pixels, to be judged.
constexpr int SIDE = 8;

// An 8 × 8 normal map: a flat first row (already pressed), wrinkles elsewhere.
engine::Image NormalMap() {
    engine::Image image(SIDE, SIDE, WRINKLED);
    for (int x = 0; x < SIDE; ++x) image.At(x, 0) = FLAT;
    return image;
}

// A 2 × 2 cloth on the floor under a camera looking straight down, painted by
// a TestPaint whose iron brush has the flat normal at its centre.
class TestPaintTest : public ::testing::Test {
  protected:
    engine::World world;
    engine::LogCapture log;
    // These pointers refer to objects owned by the world and stay valid as long as the world and
    // those objects live.
    engine::PaintCanvas* canvas = nullptr;
    TestPaint* paint = nullptr;
    engine::Label* label = nullptr;

    // Builds the scene by hand. The canvas, label and brushes are assigned before EndConstruction,
    // so TestPaint has them by the time the first frame runs.
    void SetUp() override {
        world.MakeCurrent();
        world.BeginConstruction();
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 10, 0};
        cam->transform.SetEulerAngles({90, 0, 0});
        cam->AddComponent<engine::Camera>();

        auto material = std::make_shared<engine::Material>("Cloth", "Shirt");
        material->SetTexture("_BumpMap", std::make_shared<engine::Texture2D>(NormalMap()));
        engine::GameObject* cloth = world.CreateGameObject("Cloth");
        auto* r = cloth->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshPrimitives::Plane(2, 2, 2, 2);
        r->SetSharedMaterial(material);
        // The collider is made from the same vertices, indices and uvs as the visible mesh, so a
        // hit on it can be matched to a pixel of the cloth's texture.
        engine::CollisionMesh collision;
        collision.positions = r->mesh->vertices;
        collision.indices = r->mesh->GetTriangles(0);
        collision.uvs = r->mesh->uv;
        cloth->AddComponent<engine::MeshCollider>()->SetMesh(collision);
        canvas = cloth->AddComponent<engine::PaintCanvas>();

        engine::GameObject* ui = world.CreateGameObject("Debug");
        label = ui->AddComponent<engine::Label>();
        paint = world.CreateGameObject("TestPaint")->AddComponent<TestPaint>();
        paint->canvas = canvas;
        paint->debug = label;
        paint->IronBrush.SetBrushTexture(engine::Texture2D::White());
        // Every pixel of the 3 × 3 image is FLAT, so whatever the brush paints matches the judged
        // colour exactly.
        paint->IronBrush.SetBrushNormalTexture(
            std::make_shared<engine::Texture2D>(engine::Image(3, 3, FLAT)));
        paint->IronBrush.SetScale(1.0f);
        // Assigned last so that it takes on the textures and the scale set just above. Moved
        // further up, it would miss them.
        paint->AroundBrush = paint->IronBrush;
        world.EndConstruction();
        // One frame runs before the tests start, and they read the start-up results such as
        // answerColor and checkPixelIndexList straight away.
        world.Step(1.0 / 60.0);
    }
    // Gives a reference to the live normal image that the canvas paints on, so a test can press or
    // wrinkle single pixels without a stroke. "Shirt" is the name of the material created in
    // SetUp.
    engine::Image& Normals() { return canvas->GetPaintNormalTexture("Shirt")->EditImage(); }
    glm::vec2 ScreenOf(glm::vec3 world) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
};

TEST_F(TestPaintTest, JudgesEveryPixelThatIsNotAlreadyTheFlatNormal) {
    EXPECT_EQ(paint->answerColor, FLAT.ToColor());
    std::vector<int> expected;
    // The list must hold 8 to 63 in ascending order. The comparison is of whole vectors, so a
    // different order fails as well.
    for (int i = SIDE; i < SIDE * SIDE; ++i) expected.push_back(i);
    EXPECT_EQ(paint->checkPixelIndexList, expected);
}

TEST_F(TestPaintTest, CountsOnlyExactMatchesAndMeasuresEveryFifthOfASecond) {
    engine::Image& normals = Normals();
    // Presses indices 8 to 31, which is 24 of the 56 judged pixels, or about 42.86 percent.
    for (int i = SIDE; i < SIDE * SIDE / 2; ++i) normals.Pixels()[i] = FLAT;  // 24 of 56
    // Index 40 lies outside the range pressed above. If a near match counted, the result would be
    // 25 / 56, about 44.64 percent.
    normals.Pixels()[40] = {128, 128, 254, 255};  // one step off is not pressed
    // With the frame from SetUp, about 0.117 s have passed after this step and about 0.217 s after
    // the next, so the 0.2 s mark falls within the second one.
    world.Step(0.1);
    EXPECT_EQ(paint->PaintPercent, 0.0f);  // not measured yet
    world.Step(0.1);
    EXPECT_NEAR(paint->PaintPercent, 24.0f / 56.0f * 100.0f, 1e-4f);
}

TEST_F(TestPaintTest, PaintAllAreaPressesOnlyTheJudgedPixels) {
    // Index 3 is not in the list of judged pixels, so painting everything must leave it wrinkled.
    // The percentage still reaches 100 because it is taken over the judged pixels alone.
    Normals().At(3, 0) = WRINKLED;  // not judged: it was pressed at the start
    paint->PaintAllArea();
    EXPECT_EQ(Normals().At(3, 0), WRINKLED);
    EXPECT_EQ(Normals().At(3, 5), FLAT);
    EXPECT_FLOAT_EQ(paint->GetPaintedAreaPercent(), 100.0f);
}

TEST_F(TestPaintTest, DebugLabelSaysTapHitOrPaint) {
    engine::ScriptedPointer::Press(ScreenOf({0, 0, 0}));
    world.Step(1.0 / 60.0);
    EXPECT_EQ(label->text, "Paint");  // RaycastHitInfo mode
    // The middle of the cloth falls on the middle of its texture, and pixel (4, 4) lies there. It
    // shows that the stroke reached the image and not just the label.
    EXPECT_EQ(Normals().At(4, 4), FLAT);

    // The finger is still down from above, so the next frame handles the same press in the other
    // mode.
    paint->useMethodType = TestPaint::UseMethodType::WorldPoint;
    world.Step(1.0 / 60.0);
    EXPECT_EQ(label->text, "Hit");

    engine::ScriptedPointer::MoveTo(ScreenOf({5, 0, 5}));  // off the cloth
    world.Step(1.0 / 60.0);
    EXPECT_EQ(label->text, "Tap");
    engine::ScriptedPointer::Release();
    world.Step(1.0 / 60.0);
}

TEST_F(TestPaintTest, AStrokeThatMissesTheGarmentIsReported) {
    engine::GameObject* board = world.CreateGameObject("Board");
    // The board spans x from 3 to 5 and the cloth from -1 to 1, so the ray hits a collider that
    // has no PaintCanvas.
    board->transform.localPosition = {4, 0, 0};
    board->AddComponent<engine::BoxCollider>()->size = {2, 0.1f, 2};
    engine::ScriptedPointer::Press(ScreenOf({4, 0, 0}));
    world.Step(1.0 / 60.0);
    // The label still says "Paint" because it reports the attempt. That the stroke failed shows in
    // the error log.
    EXPECT_EQ(label->text, "Paint");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed to paint."));
    // Cleared so that the check below sees messages from the stroke on the cloth alone. The finger
    // slides there without being lifted.
    log.Clear();
    engine::ScriptedPointer::MoveTo(ScreenOf({0, 0, 0}));
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(log.Contains("Failed to paint."));
    engine::ScriptedPointer::Release();
    world.Step(1.0 / 60.0);
}

// The co_return makes this a coroutine, so the flag is set when the sequence runs and not when
// SetFlag is called. The bool must outlive the sequence.
engine::Sequence SetFlag(bool* flag) {
    *flag = true;
    co_return;
}

TEST_F(TestPaintTest, ClearFlashRunsTheSpecularColourUpAndDownThenCallsBack) {
    bool done = false;
    // The sequence passed in runs at the end of the effect. That is why done is still false on the
    // way down and true after the last frames.
    paint->StartSequence(paint->PlayClearEffect(SetFlag(&done)));
    engine::Material* m = canvas->gameObject().GetComponent<engine::MeshRenderer>()->GetMaterial();
    auto grey = [&] { return m->GetColor("_SpecColor").r; };
    EXPECT_EQ(grey(), 0.0f);
    // Fifteen frames are 0.25 s. The grey passes 0.5 at 0.25 s, peaks at 1 at 0.5 s and is back at
    // 0.5 at 0.75 s. One frame changes it by about 0.033, so the tolerance of 0.05 allows for
    // being a frame off.
    for (int i = 0; i < 15; ++i) world.Step(1.0 / 60.0);
    EXPECT_NEAR(grey(), 0.5f, 0.05f);
    for (int i = 0; i < 15; ++i) world.Step(1.0 / 60.0);
    EXPECT_NEAR(grey(), 1.0f, 0.05f);
    for (int i = 0; i < 15; ++i) world.Step(1.0 / 60.0);
    EXPECT_NEAR(grey(), 0.5f, 0.05f);
    EXPECT_FALSE(done);
    // Five frames more than the remaining quarter second, so both the return to black and the
    // callback are over when they are checked.
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(grey(), 0.0f);
    EXPECT_TRUE(done);
    // The effect also leaves the garment fully pressed, although no test code has painted it.
    EXPECT_FLOAT_EQ(paint->GetPaintedAreaPercent(), 100.0f);
}

// A unit box (24 vertices, 8 positions) facing a camera 10 units away along -z.
class IronTestViewTest : public ::testing::Test {
  protected:
    engine::World world;
    IronTestView* view = nullptr;
    engine::GameObject* iron = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        // Fixes the random wrinkle depths. The test below needs all four front corners to move, so
        // no factor may come out as exactly 1.
        engine::Random::Seed(4);
        world.BeginConstruction();
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>();
        engine::GameObject* cloth = world.CreateGameObject("Cloth");
        auto* r = cloth->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshPrimitives::Box();
        iron = world.CreateGameObject("Iron");
        engine::GameObject* rest = world.CreateGameObject("Rest");
        // The front face of the box is at z -0.5. The rest position is 2.5 units in front of it
        // and the press position just 0.1, so z tells which of the two the iron uses.
        rest->transform.localPosition = {0, 0, -3};
        engine::GameObject* press = world.CreateGameObject("Press");
        press->transform.localPosition = {0, 0, -0.6f};
        view = world.CreateGameObject("View")->AddComponent<IronTestView>();
        view->renderer = r;
        view->meshFilter = cloth;
        view->ironObject = iron;
        view->normalIronPosition = rest;
        view->dragIronPosition = press;
        world.EndConstruction();
        world.Step(1.0 / 60.0);
    }
    glm::vec2 ScreenOf(glm::vec3 p) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(p));
    }
};

// The box repeats each corner for the three faces that meet there. The table leads from each of
// the 24 mesh vertices to one of 8 shared positions, so moving a shared position moves all its
// copies.
TEST_F(IronTestViewTest, MapsEveryVertexToTheFirstEntryOfItsPosition) {
    // A newly made box supplies the expected positions, independent of the mesh that the view
    // works on.
    const auto box = engine::MeshPrimitives::Box();
    ASSERT_EQ(view->correspondenceTable.size(), box->vertices.size());
    EXPECT_EQ(view->originalVertices.size(), 8u);
    for (const auto& [k, i] : view->correspondenceTable) {
        EXPECT_EQ(view->originalVertices[static_cast<size_t>(i)],
                  box->vertices[static_cast<size_t>(k)]);
        // the first vertex with this position made the entry
        for (int j = 0; j < k; ++j)
            if (box->vertices[static_cast<size_t>(j)] == box->vertices[static_cast<size_t>(k)])
                EXPECT_EQ(view->correspondenceTable.at(j), i);
    }
}

TEST_F(IronTestViewTest, WrinkleScalesTheFrontDepthsAndIroningRestoresThoseUnderTheIron) {
    view->OnClickShapeChangeButton();
    int moved = 0;
    for (size_t i = 0; i < view->currentVertices.size(); ++i) {
        const glm::vec3 o = view->originalVertices[i], c = view->currentVertices[i];
        EXPECT_EQ(glm::vec2(c), glm::vec2(o));
        if (o.z > 0) {
            EXPECT_EQ(c.z, o.z);  // the back stays
        } else {
            // Dividing by the original depth recovers the random factor. For a front corner at z
            // -0.5 the range of 0.1 to 2 allows depths from -0.05 to -1. The box has no position
            // at z 0, so the division is defined.
            EXPECT_GE(c.z / o.z, 0.1f);
            EXPECT_LE(c.z / o.z, 2.0f);
            moved += c.z != o.z;
        }
    }
    EXPECT_EQ(moved, 4);
    // The mesh shows the wrinkled positions.
    auto* r = view->renderer;
    // Checks every copy of a corner through the table. A copy left behind would open a gap between
    // neighbouring faces.
    for (const auto& [k, i] : view->correspondenceTable)
        EXPECT_EQ(r->mesh->vertices[static_cast<size_t>(k)],
                  view->currentVertices[static_cast<size_t>(i)]);

    // Drag the iron onto the corner (-0.5, -0.5): only that corner flattens.
    engine::ScriptedPointer::Press(ScreenOf({-0.5f, -0.5f, 0.0f}));
    world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    int restored = 0;
    for (size_t i = 0; i < view->currentVertices.size(); ++i) {
        const glm::vec3 o = view->originalVertices[i];
        if (o.z > 0) continue;
        // Of the four front corners just (-0.5, -0.5) has both coordinates negative. The others
        // are at least one unit away from the iron.
        const bool under = o.x < 0 && o.y < 0;
        // Checks both directions at once: the corner under the iron must equal its original
        // position, and each other front corner must still differ from its own.
        EXPECT_EQ(view->currentVertices[i] == o, under) << i;
        restored += under;
    }
    EXPECT_EQ(restored, 1);
    EXPECT_NEAR(iron->transform.GetPosition().z, -0.6f, 1e-4f);
    EXPECT_NEAR(iron->transform.GetPosition().x, -0.5f, 1e-3f);
    engine::ScriptedPointer::Release();
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(view->isDragging);
    EXPECT_NEAR(iron->transform.GetPosition().z, -3.0f, 1e-4f);
}

TEST(ScalingObjectTest, ScalesToTheTargetThenPicksANewOneInRange) {
    engine::World world;
    world.MakeCurrent();
    engine::Random::Seed(7);
    auto* s = world.CreateGameObject("Block")->AddComponent<ScalingObject>();
    // Both ends of the first cycle are set by hand so that its values are known. After 0.5 s the
    // scale is 1 + (2 - 1) * 0.5 = 1.5, so a cycle lasts one second.
    s->startScale = 1.0f;
    s->targetScale = 2.0f;
    world.Step(0.25);
    world.Step(0.25);
    EXPECT_NEAR(s->transform().localScale.x, 1.5f, 1e-5f);
    EXPECT_EQ(s->transform().localScale, glm::vec3(s->transform().localScale.x));
    world.Step(0.25);
    world.Step(0.3);  // capped at the end of the cycle
    EXPECT_NEAR(s->transform().localScale.y, 2.0f, 1e-5f);
    // The old target becomes the new start, so the next cycle continues from the size reached
    // without a jump. The 0.05 s beyond the end of the cycle is dropped, not carried over.
    EXPECT_EQ(s->startScale, 2.0f);
    EXPECT_EQ(s->currentTime, 0.0f);
    EXPECT_GE(s->targetScale, 0.5f);
    EXPECT_LE(s->targetScale, 1.5f);
    const float next = s->targetScale;
    world.Step(0.25);
    world.Step(0.25);
    // Half-way through the second cycle, whatever target was drawn. With a target of 1.0, for
    // example, the scale would be 2 + (1 - 2) * 0.5 = 1.5.
    EXPECT_NEAR(s->transform().localScale.z, 2.0f + (next - 2.0f) * 0.5f, 1e-5f);
}

}  // namespace
