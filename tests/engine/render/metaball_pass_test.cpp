#include "engine/render/metaball_pass.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace {

using engine::World;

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
        EXPECT_NEAR(look.slopeStep.x * 540.0f, 1.5f / 0.35f, 1e-3f) << scale;
        EXPECT_NEAR(look.slopeStep.y * 960.0f, 1.5f / 0.35f, 1e-3f) << scale;
    }
}

}  // namespace
