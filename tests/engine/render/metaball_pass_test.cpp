/*
 * Checks the pass that draws liquid blobs into a smaller field texture and lays the result over
 * the picture. The first tests run a bare camera for one frame and read the field's size and the
 * lighting step from the composite material. The last one builds a scene with two blobs and calls
 * the collecting steps by hand, blobs first and composite second, because the composite's quad
 * depends on what the blobs splatted. No GL context is opened here.
 */
#include "engine/render/metaball_pass.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace {

using engine::World;

// Plain copies of what the pass set up, since the World that owns the pass is gone when MakePass
// returns. Zeros mean that the pass had no target or no material.
struct PassLook {
    int width = 0, height = 0;
    glm::vec4 slopeStep{0.0f};
};

PassLook MakePass(float scale) {
    World world;
    world.screen.width = 540;
    world.screen.height = 960;
    world.BeginConstruction();
    auto* o = world.CreateGameObject("Main Camera");
    o->AddComponent<engine::Camera>();
    auto* pass = o->AddComponent<engine::MetaballPass>();
    // Set before construction ends, so the first step already sees this scale.
    pass->resolutionScale = scale;
    world.EndConstruction();
    world.Step(1.0 / 60.0);
    PassLook look;
    if (!pass->FieldTarget() || !pass->compositeMaterial) return look;
    look.width = pass->FieldTarget()->Width();
    look.height = pass->FieldTarget()->Height();
    look.slopeStep = pass->compositeMaterial->GetVector("_SlopeStep");
    return look;
}

TEST(MetaballPassTest, FieldTargetFollowsTheResolutionScale) {
    const PassLook quarter = MakePass(0.25f);
    EXPECT_EQ(quarter.width, 135);
    EXPECT_EQ(quarter.height, 240);
    const PassLook half = MakePass(0.5f);
    EXPECT_EQ(half.width, 270);
    EXPECT_EQ(half.height, 480);
}

TEST(MetaballPassTest, SurfaceSlopeSpansTheSameScreenPixelsAtAnyFieldSize) {
    // 1.5 texels of a field at 35 % of the screen, whatever the field's size:
    // shrinking the field must not change how the surface is lit.
    for (float scale : {0.2f, 0.25f, 0.5f}) {
        const PassLook look = MakePass(scale);
        // The step is stored as a share of the screen; times the width it becomes pixels, 1.5 /
        // 0.35 or about 4.29 at each scale.
        EXPECT_NEAR(look.slopeStep.x * 540.0f, 1.5f / 0.35f, 1e-3f) << scale;
        EXPECT_NEAR(look.slopeStep.y * 960.0f, 1.5f / 0.35f, 1e-3f) << scale;
    }
}

// A camera at z = -10 looking at two blobs on layer 8, with the pass on it.
struct LiquidScene {
    // Owns the objects behind the raw pointers below, which are valid only as long as this scene
    // is.
    World world;
    engine::Camera* camera = nullptr;
    engine::MetaballPass* pass = nullptr;
    engine::MetaballComposite* composite = nullptr;

    LiquidScene() {
        world.screen.width = 540;
        world.screen.height = 960;
        world.BeginConstruction();
        auto* o = world.CreateGameObject("Main Camera");
        o->transform.localPosition = {0, 0, -10};
        camera = o->AddComponent<engine::Camera>();
        pass = o->AddComponent<engine::MetaballPass>();
        pass->layers = {{8, std::make_shared<engine::Material>(engine::MetaballBlobShader())}};
        for (float x : {-1.0f, 0.5f}) {
            auto* drop = world.CreateGameObject("Drop");
            drop->SetLayer(8);
            drop->transform.localPosition = {x, 0.25f, 0};
            drop->AddComponent<engine::Metaball>()->radius = 0.2f;
        }
        world.EndConstruction();
        world.Step(1.0 / 60.0);
        // The scene adds no composite itself, so it is looked up after the step; it is null if
        // none exists, which the test asserts first.
        composite = world.FindFirst<engine::MetaballComposite>();
    }

    engine::CameraView View() const {
        engine::CameraView view;
        view.viewProj = camera->ViewProjectionMatrix();
        view.right = camera->transform().Right();
        view.up = camera->transform().Up();
        return view;
    }
};

TEST(MetaballPassTest, CompositeCoversWhatTheLiquidCameraSplatted) {
    LiquidScene scene;
    ASSERT_NE(scene.composite, nullptr);
    const engine::CameraView view = scene.View();
    engine::DrawList list;
    // Nothing splatted yet: no surface to lay over the picture.
    scene.composite->Collect(list, view);
    EXPECT_TRUE(list.items.empty());

    // Blobs and composite share one list, so the quad's four vertices are the ones appended after
    // the blobs' own; their start is noted below.
    scene.pass->Blobs()->Collect(list, view);
    ASSERT_EQ(scene.pass->Blobs()->LastBlobCount(), 2);
    const size_t before = list.vertices.size();
    scene.composite->Collect(list, view);
    ASSERT_EQ(list.vertices.size(), before + 4);
    // Starts inside out so that the first vertex replaces both bounds.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = before; i < list.vertices.size(); ++i) {
        const glm::vec4 clip = view.viewProj * glm::vec4(list.vertices[i].position, 1.0f);
        // Dividing by w turns clip coordinates into screen shares from -1 to 1.
        lo = glm::min(lo, glm::vec2(clip) / clip.w);
        hi = glm::max(hi, glm::vec2(clip) / clip.w);
    }
    // Every blob's reach on screen lies inside the quad, which stays close to it.
    const float reach = 0.2f * scene.pass->reach;
    // Both blobs sit at y = 0.25, so the lower left corner of the left one and the upper right
    // corner of the right one bound the pair.
    for (const glm::vec3& p :
         {glm::vec3(-1.0f - reach, 0.25f - reach, 0), glm::vec3(0.5f + reach, 0.25f + reach, 0)}) {
        const glm::vec4 clip = view.viewProj * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_GE(ndc.x, lo.x - 1e-4f);
        EXPECT_LE(ndc.x, hi.x + 1e-4f);
        EXPECT_GE(ndc.y, lo.y - 1e-4f);
        EXPECT_LE(ndc.y, hi.y + 1e-4f);
    }
    // The screen spans 2 in each direction, so these limits are half its width and a quarter of
    // its height; a quad over the full screen would fail.
    EXPECT_LT(hi.x - lo.x, 1.0f);
    EXPECT_LT(hi.y - lo.y, 0.5f);
}

}  // namespace
