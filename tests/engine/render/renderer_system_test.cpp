/*
 * Checks the data that rendering produces, without a graphics device: material property values,
 * the renderer registry, per-frame statistics and ribbon geometry. The renderer test goes through
 * a World, where enabling objects fills the registry and Step runs a frame. The ribbon test skips
 * the frame and hands its own view and draw list straight to Collect, so vertices can be inspected
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
using engine::World;

TEST(MaterialTest, UnsetPropertiesReadTheShaderDefaults) {
    Material m("Cloth", "Shirt");
    EXPECT_EQ(m.GetColor("_EmissionColor"), engine::Color::Black());
    EXPECT_TRUE(m.HasProperty("_SubTex"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    // The copy is taken after this write, so it starts out grey. Turning the copy black must leave
    // the original at 0.8, which shows that the two don't share property storage.
    m.SetColor("_EmissionColor", {0.8f, 0.8f, 0.8f, 1});
    Material copy(m);
    copy.SetColor("_EmissionColor", engine::Color::Black());
    EXPECT_EQ(m.GetColor("_EmissionColor"), (engine::Color{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(copy.name, "Shirt");
    EXPECT_NE(copy.GetInstanceId(), m.GetInstanceId());
    EXPECT_GE(m.RenderQueue(), engine::RenderQueue::FIRST_TRANSPARENT);  // cloth blends its outline
    Material unknown("NoSuchShader");
    EXPECT_EQ(unknown.GetShader()->Name(), "Standard");
}

TEST(RendererSystemTest, HeadlessFramesKeepRegistriesAndDropTheOverlay) {
    World world;
    auto* mr = world.CreateGameObject("Box")->AddComponent<MeshRenderer>();
    mr->mesh = engine::MeshPrimitives::Box();
    mr->sharedMaterials = {std::make_shared<Material>("Standard")};
    auto& r = world.GetSystem<Renderer>();
    EXPECT_FALSE(r.HasDevice());
    EXPECT_EQ(r.Renderers().size(), 1u);
    // Deactivation takes effect on the registry at once, with no Step in between. The object is
    // switched on again before the frame runs.
    mr->gameObject().SetActive(false);
    EXPECT_TRUE(r.Renderers().empty());
    mr->gameObject().SetActive(true);

    r.Overlay().DrawRect({0, 0, 10, 10}, engine::Color::Red());
    world.Step(1.0 / 60);
    // The step counts the queued rectangle and then empties the overlay, so the count outlives the
    // quads it describes.
    EXPECT_EQ(r.LastFrameStats().overlayQuads, 1);
    EXPECT_EQ(r.Overlay().Size(), 0u);
    EXPECT_TRUE(r.ReadFrame().IsEmpty());
}

TEST(LineRendererTest, RibbonFollowsThePointsWithItsWidths) {
    World world;
    auto* line = world.CreateGameObject("Guide")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(2, {2, 0, 0});
    line->SetWidth(0.2f, 0.6f);
    engine::CameraView view;
    view.position = {1, 0, -10};
    engine::DrawList list;
    line->Collect(list, view);
    // Each point gives two vertices, so 3 points make 6. The 2 segments between them take two
    // triangles each: 2 × 2 × 3 = 12 indices.
    ASSERT_EQ(list.vertices.size(), 6u);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].indexCount, 12u);
    // The two edge vertices of point i sit side by side at 2i and 2i + 1. Width runs evenly from
    // 0.2 to 0.6, so the middle point gets 0.4.
    auto width = [&](int i) {
        return glm::length(list.vertices[i * 2 + 1].position - list.vertices[i * 2].position);
    };
    EXPECT_NEAR(width(0), 0.2f, 1e-4f);
    EXPECT_NEAR(width(1), 0.4f, 1e-4f);
    EXPECT_NEAR(width(2), 0.6f, 1e-4f);
    // The ribbon faces the camera: it spreads along Y, not along the view axis.
    glm::vec3 across = list.vertices[1].position - list.vertices[0].position;
    EXPECT_NEAR(std::abs(across.y), 0.2f, 1e-4f);
    // Fewer than two points draw nothing.
    line->SetPositionCount(1);
    engine::DrawList empty;
    line->Collect(empty, view);
    EXPECT_TRUE(empty.items.empty());
}

}  // namespace
