// A small scene with lit meshes, a garment with wrinkles and a stain, particles,
// a guide line and text, drawn through the windowed platform and saved as a
// picture (to WASHDAY_SCREENSHOT_DIR, else the temp folder) for a person to
// look at, at both ends of the phone aspect range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_test_support.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace {

using namespace engine;

// Builds a normal map from the slopes of an imagined wrinkled surface. Each slope is a sum of
// waves in u and v, and tilting (0, 0, 1) against the slopes gives the normal, so no height
// picture is needed.
std::shared_ptr<Texture2D> WrinkleNormals(int n) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = x / float(n), v = y / float(n);
            float dx = 0.35f * std::cos(u * 40 + v * 9) + 0.2f * std::cos(u * 13 - v * 22);
            float dy = 0.25f * std::sin(v * 30 + u * 5);
            glm::vec3 nn = glm::normalize(glm::vec3(-dx, -dy, 1));
            // A normal's parts run from -1 to 1 but a colour holds 0 to 1, hence the halving and
            // shift: a flat spot (0, 0, 1) is stored as (0.5, 0.5, 1).
            img.At(x, y) =
                Color32::From({nn.x * 0.5f + 0.5f, nn.y * 0.5f + 0.5f, nn.z * 0.5f + 0.5f, 1});
        }
    return std::make_shared<Texture2D>(std::move(img), true);
}

std::shared_ptr<Texture2D> ShirtShape(int n) {
    // A T-shirt outline in alpha over a light blue cloth with stripes.
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // u is centred on the picture, so tests on its absolute value mirror the shape left
            // and right. v starts at 0 in row 0, and the shoulders and neck lie at high v.
            float u = x / float(n) - 0.5f, v = y / float(n);
            bool body = std::fabs(u) < 0.28f && v > 0.05f && v < 0.8f;
            // The lower edge of a sleeve rises towards its end: at |u| = 0.28 it is v = 0.58, and
            // near |u| = 0.47 it is about 0.69.
            bool sleeves = std::fabs(u) < 0.47f && v > 0.58f &&
                           v < 0.8f - (0.47f - std::fabs(u)) * 0.0f &&
                           v > 0.58f + (std::fabs(u) - 0.28f) * 0.6f;
            bool neck = std::fabs(u) < 0.1f && v > 0.72f;
            bool on = (body || sleeves) && !neck;
            // Cutting v * 14 to a whole number gives bands 0 to 13, and the even ones are blue.
            bool stripe = static_cast<int>(v * 14) % 2 == 0;
            Color c = stripe ? Color::FromBytes(120, 190, 250) : Color::FromBytes(235, 245, 255);
            // Pixels outside the outline keep the cloth colour and only lose alpha, so blending
            // between neighbouring pixels at the edge brings in no foreign colour.
            img.At(x, y) = Color32::From(c.WithAlpha(on ? 1.0f : 0.0f));
        }
    return std::make_shared<Texture2D>(std::move(img), true);
}

std::shared_ptr<Texture2D> Stain(int n) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x / float(n) - 0.42f, dy = y / float(n) - 0.45f;
            // The sine of seven times the angle moves the edge in and out by up to 0.02, which
            // gives the spot seven lobes instead of a clean circle.
            float r = std::sqrt(dx * dx + dy * dy) + 0.02f * std::sin(std::atan2(dy, dx) * 7);
            // The edge is a short ramp: alpha is 0 at r = 0.11, 0.4 at r = 0.10, and stays at 0.85
            // from about r = 0.089 inwards.
            float a = std::clamp((0.11f - r) * 40, 0.0f, 0.85f);
            img.At(x, y) = Color32::From({0.55f, 0.36f, 0.2f, a});
        }
    return std::make_shared<Texture2D>(std::move(img));
}

// Makes a new material on each call, so changing the look of one object leaves the others alone.
std::shared_ptr<Material> Lit(Color c, float gloss = 0.4f) {
    auto m = std::make_shared<Material>("Standard");
    m->SetMainColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Fills the world with the whole scene. All objects are created and set up between
// BeginConstruction and EndConstruction, so new ones belong before the last call.
void BuildScene(World& world) {
    world.BeginConstruction();
    auto* camObj = world.CreateGameObject("Main Camera");
    // Camera::Main() finds the camera by this tag.
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    // From 7.5 up, a 38 degree downward pitch meets the table top about 9.6 further on, at z =
    // 0.6, which is where the shirt lies.
    cam->transform().localPosition = {0, 7.5f, -9};
    cam->transform().SetLocalEulerAngles({38, 0, 0});
    cam->fieldOfView = 50;
    cam->backgroundColor = Color::FromBytes(255, 236, 214);
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->color = Color::FromBytes(255, 246, 230);
    sun->intensity = 0.85f;

    auto add = [&](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                   glm::vec3 pos, glm::vec3 euler = {0, 0, 0}) {
        auto* mr = world.CreateGameObject(name)->AddComponent<MeshRenderer>();
        mr->mesh = std::move(mesh);
        mr->sharedMaterials = {std::move(mat)};
        mr->transform().localPosition = pos;
        mr->transform().SetLocalEulerAngles(euler);
        return mr;
    };
    // The box is 0.4 high and centred at y = -0.2, so its top is at y = 0. The basket, ball and
    // crate rest on it by having y equal to half their height.
    add("Table", MeshPrimitives::Box({9, 0.4f, 7}), Lit(Color::FromBytes(250, 200, 150), 0.2f),
        {0, -0.2f, 0.5f});
    add("Basket", MeshPrimitives::Cylinder(0.9f, 1.0f, 40), Lit(Color::FromBytes(255, 140, 90)),
        {-2.6f, 0.5f, 2.2f});
    // Turning 90 degrees about z lays the capsule on its side, so its y is its radius, 0.35.
    add("Soap", MeshPrimitives::Capsule(0.35f, 1.4f, 24, 8),
        Lit(Color::FromBytes(130, 220, 200), 0.7f), {2.7f, 0.35f, 2.0f}, {0, 30, 90});
    add("Ball", MeshPrimitives::Sphere(0.55f, 40, 20), Lit(Color::FromBytes(255, 215, 80), 0.8f),
        {2.4f, 0.55f, -1.2f});
    add("Crate", MeshPrimitives::Box({0.9f, 0.9f, 0.9f}), Lit(Color::FromBytes(170, 140, 255)),
        {-2.8f, 0.45f, -1.3f}, {0, 25, 0});

    auto cloth = std::make_shared<Material>("Cloth", "Shirt");
    cloth->SetMainTexture(ShirtShape(256));
    cloth->SetTexture("_BumpMap", WrinkleNormals(256));
    cloth->SetTexture("_SubTex", Stain(128));
    cloth->SetColor("_EmissionColor", Color::FromBytes(20, 20, 20));
    // Lifted 0.02 above the table top, as two surfaces at the same depth would flicker through
    // each other.
    add("Shirt", MeshPrimitives::Plane(4, 4, 16, 16), cloth, {0, 0.02f, 0.6f});

    // Confetti and steam.
    auto* confetti = ParticleSystem::AddTo(*world.CreateGameObject("Confetti"));
    confetti->transform().localPosition = {0, 0.5f, 0.5f};
    // Turns the object's +Z axis straight up, so the confetti flies upwards. The steam below is
    // turned the same way.
    confetti->transform().SetLocalEulerAngles({-90, 0, 0});
    confetti->looping = false;
    // With no steady rate, the burst is the only source of confetti.
    confetti->rateOverTime = 0;
    confetti->bursts = {ParticleBurst{0, 160, 160, 1, 0.1f, 1}};
    confetti->shape.type = ParticleShapeType::Cone;
    confetti->shape.angle = 55;
    confetti->shape.radius = 0.3f;
    confetti->startSpeed = {5, 7};
    confetti->startSize = {0.12f, 0.22f};
    confetti->startLifetime = {2.5f, 3.5f};
    confetti->startRotation = {0, 360};
    confetti->angularVelocity = {-360, 360};
    confetti->gravityModifier = 0.5f;
    confetti->drag = 0.6f;
    // A fixed seed keeps the random choices the same from run to run, so pictures can be compared.
    confetti->randomSeed = 3;
    confetti->startColorChoices = {Color::FromBytes(255, 90, 120), Color::FromBytes(80, 200, 255),
                                   Color::FromBytes(255, 220, 60), Color::FromBytes(120, 230, 120),
                                   Color::FromBytes(200, 120, 255)};
    auto* cr = confetti->gameObject().GetComponent<ParticleSystemRenderer>();
    cr->flutterFrequency = 1.5f;
    cr->GetMaterial()->SetMainTexture(Texture2D::White());

    auto* steam = ParticleSystem::AddTo(*world.CreateGameObject("Steam"));
    steam->transform().localPosition = {2.4f, 1.2f, -1.2f};
    steam->transform().SetLocalEulerAngles({-90, 0, 0});
    steam->rateOverTime = 14;
    steam->startSpeed = {0.6f, 1.0f};
    steam->startSize = {0.5f, 0.8f};
    steam->startLifetime = 1.6f;
    steam->shape.angle = 12;
    steam->shape.radius = 0.15f;
    steam->sizeOverLifetime = FloatCurve{{0, 0.5f}, {1, 1.8f}};
    // Alpha rises from 0 to 0.7 over the first fifth of a puff's life and falls back to 0, so
    // puffs don't pop in or out.
    steam->colorOverLifetime =
        Gradient({{0, Color::White()}, {1, Color::White()}}, {{0, 0}, {0.2f, 0.7f}, {1, 0}});
    steam->randomSeed = 11;
    steam->wobble = 0.1f;

    // The hanger's guide line.
    auto* line = world.CreateGameObject("Guide")->AddComponent<LineRenderer>();
    std::vector<glm::vec3> pts;
    // Thirteen points, both ends included, form half a sine wave: x goes from -3.2 to 3.2, and y
    // climbs from 2.2 to 3.4 at i = 6 and comes down again.
    for (int i = 0; i <= 12; ++i) {
        float t = i / 12.0f;
        pts.push_back({-3.2f + 6.4f * t, 2.2f + std::sin(t * 3.14159f) * 1.2f, -2.5f});
    }
    line->SetPositions(pts);
    line->SetWidth(0.12f, 0.12f);
    line->numCapVertices = 6;
    line->SetColors(Color::FromBytes(255, 255, 255), Color::FromBytes(255, 120, 160));
    world.EndConstruction();
}

// Draws two panels with text into the renderer's overlay, placed from the current screen size so
// that it fits both heights. Without a default font it draws nothing, not even the panels.
void DrawHud(World& world) {
    auto font = Font::Default();
    if (!font) return;
    auto& overlay = world.GetSystem<Renderer>().Overlay();
    const float w = static_cast<float>(world.screen.width),
                h = static_cast<float>(world.screen.height);
    // The last arguments of the four draw calls run from 0 to 3, with each text one above its
    // panel.
    overlay.DrawRect({0, h - 120, w, 120}, Color::FromBytes(255, 255, 255).WithAlpha(0.65f), 0);
    TextSettings title;
    title.rect = {0, h - 120, w, 120};
    title.outline = 4;
    title.outlineColor = Color::FromBytes(230, 80, 110);
    overlay.DrawText(TextLayout::Build(*font, "LEVEL 12", 64, Color::White(), title), {0, 0},
                     Color::White(), 1);
    TextSettings rich;
    rich.rect = {30, 40, w - 60, 160};
    rich.margins = {10, 10, 10, 10};
    rich.alignment = TextAnchor::LowerCenter;
    overlay.DrawRect(rich.rect, Color::FromBytes(60, 60, 90).WithAlpha(0.55f), 2);
    // The base size is 36, so the word at 150% comes out at 54.
    auto runs = RichText::Parse(
        "Scrub the <color=#FFD54F><size=150%>stain</size></color> away!\nTap to start", 36,
        Color::White());
    overlay.DrawText(TextLayout::Build(*font, runs, rich), {0, 0}, Color::White(), 3);
}

// The parameter is the window height in pixels; the width stays 540.
class ShowcaseTest : public ::testing::TestWithParam<int> {};

TEST_P(ShowcaseTest, SceneRendersAndIsSaved) {
    engine_test::KeepGlLoaded();
    const int height = GetParam();
    auto world = std::make_unique<World>();
    SdlPlatformOptions o;
    o.width = 540;
    o.height = height;
    o.hidden = true;
    SdlPlatform platform(o);
    ASSERT_TRUE(platform.Init(*world));
    BuildScene(*world);
    // Forty steps are two thirds of a second: time for several puffs of steam, while confetti
    // living at least 2.5 seconds is still in the air. The overlay is filled before each Step and
    // the result presented after it.
    for (int i = 0; i < 40; ++i) {
        platform.PumpEvents(*world);
        DrawHud(*world);
        world->Step(1.0 / 60);
        platform.Present(*world);
    }
    const char* dir = std::getenv("WASHDAY_SCREENSHOT_DIR");
    auto folder = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    // The height is part of the name, so the two runs don't overwrite each other's picture.
    auto path = folder / ("render_showcase_540x" + std::to_string(height) + ".png");
    ASSERT_TRUE(platform.SaveScreenshot(*world, path.string()));
    auto img = Image::LoadFile(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Height(), height);
    // A real picture, not a cleared screen: many distinct colours.
    std::set<uint32_t> colours;
    // Every seventh pixel each way is enough: at 540 by 960 that is 78 by 138 samples.
    for (int y = 0; y < img->Height(); y += 7)
        for (int x = 0; x < img->Width(); x += 7) {
            Color32 p = img->At(x, y);
            // Keeps the top five bits of each channel, so close shades count as one: 200 and 207
            // both become 25.
            colours.insert((p.r >> 3) | ((p.g >> 3) << 5) | ((p.b >> 3) << 10));
        }
    EXPECT_GT(colours.size(), 150u);
    // The picture stays only when the variable named a folder; one in the temp folder is deleted
    // after the checks.
    if (!dir) std::filesystem::remove(path);
    // Locals are destroyed in reverse order, so without this the platform would go first and the
    // world would outlive it.
    world.reset();
}

// 9:16 and 9:19.5.
INSTANTIATE_TEST_SUITE_P(Aspects, ShowcaseTest, ::testing::Values(960, 1170),
                         [](const auto& info) { return "540x" + std::to_string(info.param); });

}  // namespace
