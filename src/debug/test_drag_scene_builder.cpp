// Scene "TestDrag": two blocks to grab and drag. The orange one moves freely
// at the depth it was grabbed; the green "cage" one slides in its own plane.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_primitives.h"

void BuildTestDragScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    engine::GameObject* free = debug_ui::MeshObject(
        "DragMoveObject", engine::MeshPrimitives::Box({1.2f, 1.2f, 1.2f}),
        debug_ui::PlainMaterial({1.0f, 0.55f, 0.2f, 1.0f}), {-1.3f, 0.0f, 0.0f});
    free->AddComponent<engine::BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
    free->AddComponent<DragMoveObject>();
    engine::GameObject* cage = debug_ui::MeshObject(
        "CageMoveObject", engine::MeshPrimitives::Box({1.2f, 1.2f, 1.2f}),
        debug_ui::PlainMaterial({0.4f, 0.85f, 0.6f, 1.0f}), {1.3f, 0.0f, 1.0f});
    cage->AddComponent<engine::BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
    cage->AddComponent<CageMoveObject>();
    debug_ui::SandboxCanvas("DRAG SANDBOX", "Grab a block and drag it");
}
