// Scene "TestMetaball": "Start / stop" lets soft stain blobs drop ten times a
// second around one spot; drawn as metaball liquid, they run together into a
// puddle in the tray and melt away.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/metaball.h"
#include "engine/render/metaball_pass.h"

namespace {
constexpr float BLOB_RADIUS = 0.18f;
}  // namespace

void BuildTestMetaballScene(engine::Scene&) {
    engine::GameObject* camera = debug_ui::SandboxCamera({0.0f, 3.0f, -8.0f}, {15.0f, 0.0f, 0.0f},
                                                         {0.3f, 0.36f, 0.45f, 1.0f});
    // The blobs are liquid: the pass draws every blob on the stain layer as
    // one surface in the stain colour.
    auto stain = std::make_shared<engine::Material>(engine::MetaballBlobShader(), "Stain");
    stain->SetMainColor({0.55f, 0.35f, 0.15f, 0.9f});
    auto* liquid = camera->AddComponent<engine::MetaballPass>();
    liquid->passLayer = engine::LayerMask::WATER;
    liquid->layers = {{engine::LayerMask::DETERGENT1, stain}};
    engine::GameObject* tray =
        debug_ui::MeshObject("Tray", engine::MeshPrimitives::Box({5, 0.2f, 3}),
                             debug_ui::PlainMaterial({0.9f, 0.9f, 0.92f, 1.0f}), {0, -0.1f, 0});
    tray->AddComponent<engine::BoxCollider>()->size = {5, 0.2f, 3};
    engine::GameObject* start = engine::CreateGameObject("MetaballStartPosition");
    start->transform.localPosition = {0, 2.6f, 0};  // below the title and hint
    engine::GameObject* root = engine::CreateGameObject("Metaballs");

    engine::GameObject* viewObject = engine::CreateGameObject("StainsMetaballTestView");
    auto* view = viewObject->AddComponent<StainsMetaballTestView>();
    view->metaballRoot = &root->transform;
    view->metaballStartPosition = start;
    view->spawnSpread = 0.9f;
    view->metaballObject = [](engine::Transform* parent) {
        engine::GameObject* blob = engine::CreateGameObject("Metaball", parent);
        blob->SetLayer(engine::LayerMask::DETERGENT1);
        blob->AddComponent<engine::Metaball>()->radius = BLOB_RADIUS * 1.3f;
        auto* ball = blob->AddComponent<engine::SphereCollider>();
        ball->radius = BLOB_RADIUS;
        ball->friction = 0.05f;  // runs like a liquid instead of stacking
        auto* body = blob->AddComponent<engine::Rigidbody>();
        body->mass = 0.1f;
        body->angularDrag = 0.5f;
        blob->AddComponent<TimedLife>()->seconds = 4.0f;
        blob->SetActive(false);
        return blob;
    };
    engine::GameObject* canvas =
        debug_ui::SandboxCanvas("METABALL SANDBOX", "Start and stop the blobs");
    debug_ui::SandboxButton(canvas, "Start / stop", {0.5f, 0.0f}, {0, 170},
                            [view] { view->OnClickButton(); });
}
