// Draws real frames on Mesa's software renderer (SDL_VIDEODRIVER=offscreen, as
// CTest sets it, or under Xvfb) and reads the pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {
// Test lists and failures name the graphics API by its short name.
inline const char* ApiName(GraphicsApi api) {
    // The result ends up in test names, so it may hold only letters, digits and underscores. A
    // third API would need its own branch, or it would share the name "Gles30".
    return api == GraphicsApi::OpenGL33 ? "Gl33" : "Gles30";
}
// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the
// enum's own namespace. Without it a failure would print the parameter as a bare value.
inline void PrintTo(GraphicsApi api, std::ostream* os) {
    *os << ApiName(api);
}
}  // namespace engine

namespace {

using namespace engine;

// Prefers the engine's default font and otherwise reads the system's DejaVu file. A file that
// can't be opened just gives an empty byte vector, so the caller checks the returned pointer.
std::shared_ptr<Font> SmokeFont() {
    if (auto f = Font::Default()) return f;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return Font::FromMemory(std::move(bytes), "DejaVuSans-Bold");
}

// Compares the colour channels one by one and leaves alpha out. The limit is inclusive: with the
// default of 12, 250 against 238 passes and 250 against 237 does not.
bool Near(Color32 p, Color32 q, int tol = 12) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

::testing::AssertionResult PixelIs(const Image& img, glm::vec2 at, Color32 want, int tol = 12) {
    // The cast drops the fraction, so (270.9, 480.2) reads pixel (270, 480). Callers pass
    // WorldToScreenPoint's three-component result straight in; its depth is lost in the conversion
    // to vec2.
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is off the frame";
    Color32 p = img.At(x, y);
    if (Near(p, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", "
           << int(p.b) << "), wanted (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
           << ")";
}

// Gives each test, once per graphics API, a fresh hidden context and a world with one camera.
// Tests add objects, step a frame and check pixels where the camera projects them.
class RenderSmokeTest : public ::testing::TestWithParam<GraphicsApi> {
  protected:
    void SetUp() override {
        engine_test::KeepGlLoaded();
        context = GlContext::CreateHidden(540, 960, GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests use the context
        // without checking it. TearDown still runs.
        ASSERT_TRUE(context) << "no OpenGL context (Mesa's llvmpipe is expected here)";
        // The world's screen matches the context's size so that projected points are also pixel
        // coordinates in the image read back.
        world.screen.width = 540;
        world.screen.height = 960;
        world.BeginConstruction();
        auto* camObj = world.CreateGameObject("Main Camera");
        camObj->tag = "MainCamera";
        camera = camObj->AddComponent<Camera>();
        camera->transform().localPosition = {0, 0, -10};
        camera->backgroundColor = Color::FromBytes(40, 80, 160);
        world.EndConstruction();
    }
    void TearDown() override {
        // Objects go before the context so their GPU copies are freed on it.
        owned.reset();
        context.reset();
    }
    MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                          glm::vec3 pos) {
        // The mesh's name is read here because the pointer is moved away on the next line;
        // swapping the two would dereference null.
        auto* mr = world.CreateGameObject(mesh->name)->AddComponent<MeshRenderer>();
        mr->mesh = std::move(mesh);
        mr->sharedMaterials = {std::move(mat)};
        mr->transform().localPosition = pos;
        return mr;
    }
    Image Frame() { return engine_test::StepToDrawnFrame(world); }
    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> owned = std::make_unique<World>();
    // Bound to the object behind owned, which must therefore be declared earlier. It dangles once
    // TearDown has reset owned.
    World& world = *owned;
    Camera* camera = nullptr;
};

TEST_P(RenderSmokeTest, DrawnObjectsAppearWhereTheCameraMapsThem) {
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetMainColor(Color::Red());
    auto lit = std::make_shared<Material>("Standard");
    lit->SetMainColor(Color::FromBytes(80, 220, 90));
    AddMesh(MeshPrimitives::Box({1, 1, 1}), red, {1.5f, 2, 0});
    auto* sphere = AddMesh(MeshPrimitives::Sphere(0.8f), lit, {-1, -1.5f, 0});
    // 500 boxes behind a wall do not show, but they batch into few draws.
    auto wallMat = std::make_shared<Material>("Unlit/Color");
    wallMat->SetMainColor(Color::FromBytes(250, 250, 250));
    AddMesh(MeshPrimitives::Quad(2, 2), wallMat, {-1.5f, 2.5f, 1});
    auto box = MeshPrimitives::Box({0.1f, 0.1f, 0.1f});
    // This makes 100 boxes, ten at each of ten positions from x = -1.95 to -1.05. The wall spans x
    // = -2.5 to -0.5 and is nearer the camera, so it hides them.
    for (int i = 0; i < 100; ++i) AddMesh(box, red, {-1.5f + (i % 10) * 0.1f - 0.45f, 2.5f, 3});

    Image img = Frame();
    ASSERT_EQ(img.Width(), 540);
    ASSERT_EQ(img.Height(), 960);
    glm::vec3 boxAt = camera->WorldToScreenPoint({1.5f, 2, 0});
    EXPECT_TRUE(PixelIs(img, boxAt, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(img, {20, 20}, {40, 80, 160, 255}));
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint({-1.5f, 2.5f, 1}), {250, 250, 250, 255}));
    // The lit sphere is green and brighter on the side facing the light (upper left).
    glm::vec3 s = camera->WorldToScreenPoint(sphere->transform().GetPosition());
    Color32 mid = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(mid.g, mid.r + 40);
    // Screen y grows upwards, so minus 25 in x and plus 25 in y is the upper left of the sphere's
    // centre, and the next sample is its mirror at the lower right.
    Color32 lit1 = img.At(static_cast<int>(s.x) - 25, static_cast<int>(s.y) + 25);
    Color32 dark = img.At(static_cast<int>(s.x) + 25, static_cast<int>(s.y) - 25);
    EXPECT_GT(lit1.g, dark.g);
    const auto& stats = world.GetSystem<Renderer>().LastFrameStats();
    // One box, one sphere, one wall and 100 small boxes. The hidden boxes count too, since they
    // are still inside the camera's view.
    EXPECT_EQ(stats.instances, 103);
    EXPECT_LE(stats.drawCalls, 6);

    // Off-screen culling: the sphere moved out of view is not drawn.
    sphere->transform().localPosition = {100, 0, 0};
    Frame();
    EXPECT_EQ(world.GetSystem<Renderer>().LastFrameStats().instances, 102);
}

TEST_P(RenderSmokeTest, ClothLaysItsOverlayByAlphaAndCutsItsOutline) {
    // Main texture: green cloth on the left three quarters, nothing on the right.
    Image main(8, 8, {0, 200, 0, 255});
    main.FillRect({6, 0, 2, 8}, {0, 0, 0, 0});
    // Overlay: an opaque red stain on the left half only.
    Image sub(8, 8, {0, 0, 0, 0});
    sub.FillRect({0, 0, 4, 8}, {255, 0, 0, 255});
    auto cloth = std::make_shared<Material>("Cloth");
    auto mainTex = std::make_shared<Texture2D>(main);
    // Point filtering keeps each sample on one texel's colour; blending across the edge of the
    // stain or the cut would blur what is being tested.
    mainTex->filterMode = FilterMode::Point;
    auto subTex = std::make_shared<Texture2D>(sub);
    subTex->filterMode = FilterMode::Point;
    cloth->SetMainTexture(mainTex);
    cloth->SetTexture("_SubTex", subTex);
    cloth->SetTexture("_BumpMap", Texture2D::FlatNormal());
    cloth->SetColor("_EmissionColor", {0.8f, 0.8f, 0.8f, 1});  // the ironing flash: bright
    AddMesh(MeshPrimitives::Quad(4, 4), cloth, {0, 0, 0});
    Image img = Frame();
    auto at = [&](float u) {
        return img.At(static_cast<int>(camera->WorldToScreenPoint({-2 + 4 * u, 0, 0}).x),
                      static_cast<int>(camera->WorldToScreenPoint({0, 0, 0}).y));
    };
    // On a row of 8 texels these fall in column 1 (stain over cloth), column 4 (cloth alone) and
    // column 7 (cut away).
    Color32 stain = at(0.2f), fabric = at(0.6f), outside = at(0.95f);
    EXPECT_GT(stain.r, 200);
    EXPECT_GT(fabric.g, 180);
    EXPECT_LT(fabric.r, stain.r);
    EXPECT_TRUE(Near(outside, {40, 80, 160, 255}));
}

TEST_P(RenderSmokeTest, TheClothsGlowKeepsItsOutlineReadable) {
    // White cloth with a darker outline band, at the ironing flash's peak.
    Image main(8, 8, {240, 240, 236, 255});
    main.FillRect({0, 0, 4, 8}, {150, 150, 146, 255});
    auto mainTex = std::make_shared<Texture2D>(main);
    mainTex->filterMode = FilterMode::Point;
    auto cloth = std::make_shared<Material>("Cloth");
    cloth->SetMainTexture(mainTex);
    cloth->SetTexture("_SubTex", std::make_shared<Texture2D>(Image(2, 2, {0, 0, 0, 0})));
    cloth->SetTexture("_BumpMap", Texture2D::FlatNormal());
    AddMesh(MeshPrimitives::Quad(4, 4), cloth, {0, 0, 0});
    auto at = [&](const Image& img, float u) {
        return img.At(static_cast<int>(camera->WorldToScreenPoint({-2 + 4 * u, 0, 0}).x),
                      static_cast<int>(camera->WorldToScreenPoint({0, 0, 0}).y));
    };
    const Image before = Frame();
    cloth->SetColor("_EmissionColor", {0.8f, 0.8f, 0.8f, 1});
    const Image flash = Frame();
    const Color32 outline = at(flash, 0.25f), body = at(flash, 0.75f);
    EXPECT_GT(outline.r, at(before, 0.25f).r + 20) << "the flash brightens";
    EXPECT_GT(body.r, at(before, 0.75f).r) << "the flash brightens";
    EXPECT_LT(outline.r, 235) << "the outline is not washed to white";
    EXPECT_GT(body.r - outline.r, 25) << int(body.r) << " vs " << int(outline.r);
}

TEST_P(RenderSmokeTest, NormalMapsTiltTheSurfaceTheWayTheirTexelsPoint) {
    // Light from the upper right, on the camera's side.
    world.BeginConstruction();
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    // Aiming relative to the light's own position makes only the direction count: it travels left,
    // down and away from the camera, hence from the upper right.
    sun->transform().LookAt(sun->transform().GetPosition() + glm::vec3(-1, -1, 1));
    world.EndConstruction();
    // A texel channel c stands for c / 127.5 - 1, so 218 is about 0.71, 38 about -0.70 and 180
    // about 0.41. The direction to the light is along (1, 1, -1): the normal (0.71, 0.71, -0.41)
    // faces it, and (-0.70, -0.70, -0.41) points away.
    auto tilted = [&](Color32 texel, glm::vec3 pos) {
        auto m = std::make_shared<Material>("Standard");
        m->SetFloat("_Glossiness", 0);
        m->SetTexture("_BumpMap", std::make_shared<Texture2D>(Image(4, 4, texel)));
        AddMesh(MeshPrimitives::Quad(1.5f, 1.5f), m, pos);
    };
    tilted({218, 218, 180, 255}, {-1, 0, 0});  // towards +u, +v: up and right
    tilted({38, 38, 180, 255}, {1, 0, 0});     // towards -u, -v: down and left
    Image img = Frame();
    auto at = [&](glm::vec3 p) {
        glm::vec3 s = camera->WorldToScreenPoint(p);
        return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Color32 towards = at({-1, 0, 0}), away = at({1, 0, 0});
    EXPECT_GT(towards.r, away.r + 40) << int(towards.r) << " vs " << int(away.r);
}

TEST_P(RenderSmokeTest, CameraIntoRenderTextureIsReadBackOnTheCpu) {
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetMainColor(Color::Red());
    AddMesh(MeshPrimitives::Box({4, 4, 1}), red, {0, 0, 0});
    auto rt = std::make_shared<RenderTexture>(64, 64);
    world.BeginConstruction();
    auto* c2 = world.CreateGameObject("RT Camera")->AddComponent<Camera>();
    c2->transform().localPosition = {0, 0, -5};
    c2->targetTexture = rt;
    c2->depth = -1;
    c2->backgroundColor = Color::Black();
    world.EndConstruction();
    Frame();
    const Image& img = rt->GetImage();
    EXPECT_EQ(img.At(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(img.At(1, 1).r, 0);
    // The render target can be sampled by a material on the next frame.
    auto show = std::make_shared<Material>("Unlit/Texture");
    show->SetMainTexture(rt);
    // Left on, this camera would draw the red box over the blue that is about to be put in the
    // target.
    c2->SetEnabled(false);
    rt->Clear(Color::Blue());
    AddMesh(MeshPrimitives::Quad(1, 1), show, {-2, -3, 0});
    Image frame = Frame();
    EXPECT_TRUE(PixelIs(frame, camera->WorldToScreenPoint({-2, -3, 0}), {0, 0, 255, 255}));
}

TEST_P(RenderSmokeTest, OverlayQuadsAndTextDrawOnTopInSortOrder) {
    // Quads given once, for the next frame: that frame must draw, not wait.
    world.GetSystem<Renderer>().settings.newDrawStateMillisecondsPerFrame = -1.0;
    auto& overlay = world.GetSystem<Renderer>().Overlay();
    // The last number is the sort order. Green goes in first but has the higher one, so it must
    // win where the two overlap, from 150 to 300 on both axes.
    overlay.DrawRect({100, 100, 200, 200}, Color::Green(), 5);
    overlay.DrawRect({150, 150, 200, 200}, Color::Red(), 1);  // under the green one
    Rect clip{400, 400, 20, 20};
    // Of the white square from 380 to 480 only the clip's 400 to 420 may show: (410, 410) is
    // inside the clip, (390, 390) is inside the square alone.
    overlay.DrawRect({380, 380, 100, 100}, Color::White(), 0, &clip);
    auto font = SmokeFont();
    ASSERT_TRUE(font);
    TextSettings ts;
    ts.rect = {0, 700, 540, 200};
    TextLayout text = TextLayout::Build(*font, "LEVEL 12", 96, Color::White(), ts);
    overlay.DrawText(text);
    Image img = Frame();
    EXPECT_TRUE(PixelIs(img, {200, 200}, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(img, {320, 320}, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(img, {410, 410}, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(img, {390, 390}, {40, 80, 160, 255}));  // clipped away
    // Counts exact white in the text's rows, 700 to 899, so half-covered edge pixels are left out.
    // The clipped white square lies outside that band and adds nothing.
    int white = 0;
    for (int y = 700; y < 900; ++y)
        for (int x = 0; x < 540; ++x) white += img.At(x, y) == Color32{255, 255, 255, 255};
    EXPECT_GT(white, 1500);
}

TEST_P(RenderSmokeTest, OnlyTheDirtyRectangleIsUploaded) {
    auto tex = std::make_shared<Texture2D>(1024, 1024);
    // A new texture is dirty all over, so the first upload is the whole 1024 x 1024 x 4 =
    // 4,194,304 bytes and leaves nothing dirty.
    EXPECT_GT(tex->PrepareGpu(), 0u);
    EXPECT_EQ(tex->LastUploadBytes(), 1024u * 1024u * 4u);
    EXPECT_TRUE(tex->DirtyRect().IsEmpty());
    // The rectangle passed here is what gets marked dirty, so writes have to stay inside it to
    // reach the GPU. The next upload is 64 x 64 x 4 = 16,384 bytes.
    Image& img = tex->EditImage({100, 200, 64, 64});
    img.FillRect({100, 200, 64, 64}, {255, 0, 0, 255});
    EXPECT_EQ(tex->DirtyRect(), (RectInt{100, 200, 64, 64}));
    tex->PrepareGpu();
    EXPECT_EQ(tex->LastUploadBytes(), 64u * 64u * 4u);
    tex->SetPixel(5, 5, Color::Red());
    tex->SetPixel(7, 9, Color::Red());
    // The smallest box around both pixels: x 5 to 7 is 3 wide, y 5 to 9 is 5 high. The earlier
    // square was cleared by its upload.
    EXPECT_EQ(tex->DirtyRect(), (RectInt{5, 5, 3, 5}));
}

TEST_P(RenderSmokeTest, ParticlesAndLinesDraw) {
    world.BeginConstruction();
    auto* ps = ParticleSystem::AddTo(*world.CreateGameObject("Bubbles"));
    // With no steady emission and no speed, the one particle comes from the burst and stays at the
    // origin, 3 units across.
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startSize = 3;
    ps->startLifetime = 5;
    ps->startColor = Color::FromBytes(255, 240, 0);
    ps->bursts = {ParticleBurst{0, 1, 1, 1, 0.1f, 1}};
    world.EndConstruction();
    auto* r = ps->gameObject().GetComponent<ParticleSystemRenderer>();
    r->GetMaterial()->SetMainTexture(Texture2D::White());
    auto* line = world.CreateGameObject("Guide")->AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{-2, -3, 0}, {0, -3.5f, 0}, {2, -3, 0}};
    line->SetPositions(points);
    line->SetWidth(0.3f, 0.3f);
    line->numCapVertices = 4;
    line->SetColors(Color::FromBytes(255, 0, 255), Color::FromBytes(255, 0, 255));
    Image img = Frame();
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint({0, 0, 0}), {255, 240, 0, 255}));
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint({0, -3.5f, 0}), {255, 0, 255, 255}));
    // This point is half a unit above the line's lowest point, while the line reaches only 0.15 to
    // either side and the particle ends at y = -1.5.
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint({0, -3.0f, 0}), {40, 80, 160, 255}));
    EXPECT_EQ(world.GetSystem<Renderer>().LastFrameStats().particles, 1);
}

TEST_P(RenderSmokeTest, BatchesOfOneMeshEachDrawTheirOwnInstancesFromFixedPointers) {
    // One mesh in two materials: two batches, the second reading instances
    // that come after the first's in the frame.
    auto quad = MeshPrimitives::Quad(1, 1);
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetMainColor(Color::Red());
    auto green = std::make_shared<Material>("Unlit/Color");
    green->SetMainColor(Color::FromBytes(0, 255, 0));
    const glm::vec3 at[] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    AddMesh(quad, red, at[0]);
    auto* middle = AddMesh(quad, green, at[1]);
    AddMesh(quad, red, at[2]);

    Image img = Frame();
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint(at[0]), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint(at[1]), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint(at[2]), {255, 0, 0, 255}));
    // Later frames, with the batches in another order, point nothing again.
    middle->SetSharedMaterial(red);
    AddMesh(quad, green, {0, 2, 0});
    img = Frame();
    // Reusing the vertex arrays must not cost correctness: the pixels below show that both batches
    // still read their own instances after the change.
    EXPECT_EQ(world.GetSystem<Renderer>().LastFrameStats().vertexArraysPointed, 0);
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint(at[1]), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(img, camera->WorldToScreenPoint({0, 2, 0}), {0, 255, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderSmokeTest,
                         ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) { return ApiName(info.param); });

}  // namespace
