// Scene "TestMetaball": "Start / stop" lets soft stain blobs drop from one
// spot ten times a second; they pile up in the tray and melt away.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_primitives.h"

void BuildTestMetaballScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 3.0f, -8.0f}, {15.0f, 0.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    engine::GameObject* tray =
        debug_ui::MeshObject("Tray", engine::MeshPrimitives::Box({5, 0.2f, 3}),
                             debug_ui::PlainMaterial({0.9f, 0.9f, 0.92f, 1.0f}), {0, -0.1f, 0});
    tray->AddComponent<engine::BoxCollider>()->size = {5, 0.2f, 3};
    engine::GameObject* start = engine::CreateGameObject("MetaballStartPosition");
    start->transform.localPosition = {0, 3.5f, 0};
    engine::GameObject* root = engine::CreateGameObject("Metaballs");

    engine::GameObject* viewObject = engine::CreateGameObject("StainsMetaballTestView");
    auto* view = viewObject->AddComponent<StainsMetaballTestView>();
    view->metaballRoot = &root->transform;
    view->metaballStartPosition = start;
    view->metaballObject = [](engine::Transform* parent) {
        engine::GameObject* blob = debug_ui::MeshObject(
            "Metaball", engine::MeshPrimitives::Sphere(0.18f, 16, 8),
            debug_ui::PlainMaterial({0.55f, 0.35f, 0.15f, 1.0f}), {0, 0, 0}, parent);
        blob->AddComponent<engine::SphereCollider>()->radius = 0.18f;
        blob->AddComponent<engine::Rigidbody>()->mass = 0.1f;
        blob->AddComponent<TimedLife>()->seconds = 4.0f;
        blob->SetActive(false);
        return blob;
    };
    engine::GameObject* canvas =
        debug_ui::SandboxCanvas("METABALL SANDBOX", "Start and stop the blobs");
    debug_ui::SandboxButton(canvas, "Start / stop", {0.5f, 0.0f}, {0, 170},
                            [view] { view->OnClickButton(); });
}
