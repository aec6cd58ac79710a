// Scene "TestIron": hold and move the pointer over the board; the test iron
// follows it over the board at the height it started at.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_primitives.h"

void BuildTestIronScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 9.0f, -5.0f}, {60.0f, 0.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    engine::GameObject* board =
        debug_ui::MeshObject("Board", engine::MeshPrimitives::Plane(6, 8, 1, 1),
                             debug_ui::PlainMaterial({0.62f, 0.68f, 0.8f, 1.0f}), {0, 0, 0});
    board->tag = "Player";  // what the iron may stand on
    board->AddComponent<engine::BoxCollider>()->size = {6, 0.05f, 8};
    engine::GameObject* iron =
        debug_ui::MeshObject("TestIron", engine::MeshPrimitives::Box({0.8f, 0.4f, 1.2f}),
                             debug_ui::PlainMaterial({0.85f, 0.35f, 0.3f, 1.0f}), {0, 0.2f, 0});
    iron->AddComponent<TestCubeMove>();
    debug_ui::SandboxCanvas("IRON MOVE SANDBOX", "Hold and move over the board");
}
