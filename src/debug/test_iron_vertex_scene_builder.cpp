// Scene "TestIronVertex": a towel hangs facing the camera; "Wrinkle" crumples
// it by pushing its folds out at random, and dragging the iron over it
// smooths the vertices under the iron back into place.
#include <fmt/format.h>

#include <cmath>

#include "debug/debug_ui.h"
#include "debug/iron_test_view.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"

namespace {

constexpr float SHEET = 4.0f;
constexpr int CELLS = 32;

// A sheet in the x-y plane facing -z (the camera), with soft folds toward it.
std::shared_ptr<engine::Mesh> FoldedSheet() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "FoldedSheet";
    const int n = CELLS + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / CELLS, v = static_cast<float>(j) / CELLS;
            const float fold = 0.5f + 0.5f * std::sin(u * 9.0f + std::sin(v * 5.0f) * 1.5f);
            mesh->vertices.push_back(
                {(u - 0.5f) * SHEET, (v - 0.5f) * SHEET, -0.04f - 0.1f * fold});
            mesh->uv.push_back({u, v});
        }
    std::vector<uint32_t> indices;
    for (int j = 0; j < CELLS; ++j)
        for (int i = 0; i < CELLS; ++i) {
            const uint32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            // Clockwise as seen from -z.
            indices.insert(indices.end(), {a, d, b, a, c, d});
        }
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void BuildTestIronVertexScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    engine::GameObject* cloth = debug_ui::MeshObject(
        "Cloth", FoldedSheet(), debug_ui::PlainMaterial({0.95f, 0.6f, 0.72f, 1.0f}),
        {0.0f, 0.3f, 0.0f});
    engine::GameObject* iron = debug_ui::MeshObject(
        "Iron", engine::MeshPrimitives::Box({0.5f, 0.5f, 0.25f}),
        debug_ui::PlainMaterial({0.85f, 0.35f, 0.3f, 1.0f}), {1.7f, -2.0f, -1.0f});
    engine::GameObject* rest = engine::CreateGameObject("NormalIronPosition");
    rest->transform.localPosition = {1.7f, -2.0f, -1.0f};
    engine::GameObject* pressing = engine::CreateGameObject("DragIronPosition");
    pressing->transform.localPosition = {0.0f, 0.0f, -0.35f};

    engine::GameObject* viewObject = engine::CreateGameObject("IronTestView");
    auto* view = viewObject->AddComponent<IronTestView>();
    view->renderer = cloth->GetComponent<engine::MeshRenderer>();
    view->meshFilter = cloth;
    view->ironObject = iron;
    view->normalIronPosition = rest;
    view->dragIronPosition = pressing;

    engine::GameObject* canvas =
        debug_ui::SandboxCanvas("IRON VERTEX SANDBOX", "Wrinkle the towel, then drag to iron it");
    debug_ui::Readout(canvas, 330, [view] {
        int raised = 0;
        for (size_t i = 0; i < view->currentVertices.size(); ++i)
            if (view->currentVertices[i] != view->originalVertices[i]) ++raised;
        return fmt::format("{} vertices, {} positions, {} wrinkled", view->vertices.size(),
                           view->originalVertices.size(), raised);
    });
    debug_ui::SandboxButton(canvas, "Wrinkle", {0.5f, 0.0f}, {0, 170},
                            [view] { view->OnClickShapeChangeButton(); });
}
