// Scene "TestLaundry": each tap of "Drop" throws a towel in from above at a
// random place along the line; it falls onto the floor and stays a while.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_primitives.h"

void BuildTestLaundryScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 5.0f, -20.0f}, {10.0f, 0.0f, 0.0f}, {0.55f, 0.75f, 0.9f, 1.0f});
    engine::GameObject* floor =
        debug_ui::MeshObject("Floor", engine::MeshPrimitives::Plane(16, 8, 1, 1),
                             debug_ui::PlainMaterial({0.6f, 0.7f, 0.55f, 1.0f}), {0, 0, 0});
    auto* floorCollider = floor->AddComponent<engine::BoxCollider>();
    floorCollider->size = {16, 0.2f, 8};
    floorCollider->center = {0, -0.1f, 0};

    engine::GameObject* root = engine::CreateGameObject("Laundry");
    auto* manager = root->AddComponent<Manager>();
    manager->clothParent = &root->transform;
    manager->cloth = [](engine::Transform* parent) {
        engine::GameObject* towel = debug_ui::MeshObject(
            "Towel", engine::MeshPrimitives::Box({1.2f, 0.12f, 0.8f}),
            debug_ui::PlainMaterial(engine::Color::White(), "Textures/Garments/towel"),
            {0.0f, 6.0f, 0.0f}, parent);
        towel->transform.SetEulerAngles({0.0f, 0.0f, 25.0f});
        towel->AddComponent<engine::BoxCollider>()->size = {1.2f, 0.12f, 0.8f};
        towel->AddComponent<engine::Rigidbody>();
        towel->AddComponent<TimedLife>()->seconds = 12.0f;
        towel->SetActive(false);
        return towel;
    };

    engine::GameObject* canvas = debug_ui::SandboxCanvas("LAUNDRY SANDBOX", "Drop towels");
    debug_ui::SandboxButton(canvas, "Drop", {0.5f, 0.0f}, {0, 170},
                            [manager] { manager->GenerateCloth(); });
}
