// Scene "Game5_RemoveStains": a stained garment lies on a wash board seen
// from above; the player rubs the soap over it until every stain is gone.
//
// World layout as in the ironing scene: the board lies along world z (up the
// screen) at y = 0; the garment is a 4 × 4 sheet on it, its picture's top
// toward +z, so a texture's v runs along +z and u along +x. The camera looks
// down from about 8 units away. The garment's sheet is trimmed to its cloth,
// so stains start at vertices on the cloth and the soap's ray misses off it.
#include <algorithm>

#include "core/routing/game_setting_asset.h"
#include "engine/anim/animator.h"
#include "engine/assets/string_table.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game5/create_stains.h"
#include "game5/game5_scene.h"
#include "game5/game5_views.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"
#include "minigame/coverage_views_builder.h"
#include "minigame/scene_props.h"
#include "ui/ui_factory.h"

using namespace ui_factory;
using scene_props::CollisionOf;
using scene_props::MeshObject;
using scene_props::Textured;

namespace {

constexpr float CLOTH_SIZE = 4.0f;
constexpr int CLOTH_SEGMENTS = 32;
constexpr float BOARD_TOP = 0.0f;
// The scrub's 40-texel disc is about three quarters of the soap's width.
constexpr float STAIN_LAYER = 256.0f;

// The sheet without the triangles that lie wholly off the cloth (alpha 0 at
// every corner and the middle), and without the vertices left unused.
std::shared_ptr<engine::Mesh> TrimmedSheet(const engine::Texture& cloth) {
    auto sheet =
        engine::MeshPrimitives::Plane(CLOTH_SIZE, CLOTH_SIZE, CLOTH_SEGMENTS, CLOTH_SEGMENTS);
    const engine::Image& mask = cloth.GetImage();
    auto clothAt = [&](glm::vec2 uv) { return mask.SampleBilinear(uv.x, uv.y).a > 0.0f; };
    const std::vector<uint32_t>& all = sheet->GetTriangles(0);
    std::vector<int> remap(sheet->vertices.size(), -1);
    auto out = std::make_shared<engine::Mesh>();
    out->name = "GarmentSheet";
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < all.size(); t += 3) {
        const glm::vec2 a = sheet->uv[all[t]], b = sheet->uv[all[t + 1]], c = sheet->uv[all[t + 2]];
        if (!clothAt(a) && !clothAt(b) && !clothAt(c) && !clothAt((a + b + c) / 3.0f)) continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = all[t + k];
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(out->vertices.size());
                out->vertices.push_back(sheet->vertices[v]);
                out->normals.push_back(sheet->normals[v]);
                out->tangents.push_back(sheet->tangents[v]);
                out->uv.push_back(sheet->uv[v]);
            }
            kept.push_back(static_cast<uint32_t>(remap[v]));
        }
    }
    out->SetTriangles(std::move(kept));
    out->RecalculateBounds();
    return out;
}

// A garment template: the cloth from "_SubTex" under the stain layer (the
// main texture, clean to begin with), the board's ribs showing through, a
// collision mesh for the soap's ray and a canvas that paints the stains.
engine::Prefab Garment(const std::string& name) {
    return [name](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject(name, parent);
        o->transform.localPosition = {0.0f, 0.03f, 0.0f};
        // Read on the CPU: the sheet is trimmed to it and it masks the stains.
        auto cloth = engine::Texture2D::Load("Textures/Washing/" + name, true);
        auto mesh = cloth ? TrimmedSheet(*cloth)
                          : engine::MeshPrimitives::Plane(CLOTH_SIZE, CLOTH_SIZE, CLOTH_SEGMENTS,
                                                          CLOTH_SEGMENTS);
        auto material = std::make_shared<engine::Material>("Cloth/Stained", name);
        material->SetTexture("_SubTex", cloth);
        // The material's own layer: clean (the stains come on a layer of their own).
        auto clean = std::make_shared<engine::Texture2D>(engine::Image(4, 4, {255, 255, 255, 0}));
        clean->name = name + "_clean";
        material->SetMainTexture(clean);
        material->SetTexture("_BumpMap",
                             engine::Texture2D::Load("Textures/Washing/cloth_ribs_normal"));
        material->SetFloat("_BumpScale", 0.45f);
        material->SetFloat("_Glossiness", 0.25f);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        o->AddComponent<engine::MeshCollider>()->SetMesh(CollisionOf(*mesh));
        auto* canvas = o->AddComponent<engine::PaintCanvas>();
        canvas->paintNormalMap = false;  // stains colour; the ribs stay
        return o;
    };
}

// Suds left behind the soap while it scrubs dirt: bubbles of a few sizes
// swelling up from the cloth and drifting.
engine::ParticleSystem* Bubbles(engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject("Bubbles", parent);
    o->transform.localPosition = {0.0f, 0.05f, 0.0f};
    o->transform.localRotation = glm::quat(glm::radians(glm::vec3(-90.0f, 0.0f, 0.0f)));
    engine::ParticleSystem* ps = engine::ParticleSystem::AddTo(*o);
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 26;
    ps->startLifetime = {0.8f, 1.5f};
    ps->startSpeed = {0.15f, 0.5f};
    ps->startSize = {0.16f, 0.42f};
    ps->startRotation = {0.0f, 360.0f};
    ps->startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    ps->sizeOverLifetime = engine::FloatCurve::Linear(0.5f, 1.3f);
    ps->colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.12f, 1.0f}, {0.8f, 0.9f}, {1.0f, 0.0f}};
    ps->shape.type = engine::ParticleShapeType::Cone;
    ps->shape.angle = 60.0f;
    ps->shape.radius = 0.45f;
    ps->wobble = 0.08f;
    ps->wobbleFrequency = 1.5f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    auto m = Textured("Particles/Alpha", "Textures/Effects/bubble", "bubble");
    o->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(m);

    // Foam patches that stay a moment on the cloth.
    engine::GameObject* f = engine::CreateGameObject("Foam", &o->transform);
    engine::ParticleSystem* foam = engine::ParticleSystem::AddTo(*f);
    foam->playOnAwake = false;
    foam->looping = true;
    foam->rateOverTime = 14;
    foam->startLifetime = {0.9f, 1.6f};
    foam->startSpeed = {0.0f, 0.08f};
    foam->startSize = {0.45f, 0.8f};
    foam->startRotation = {0.0f, 360.0f};
    foam->startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    foam->sizeOverLifetime = engine::FloatCurve::Linear(0.7f, 1.1f);
    foam->colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    foam->shape.type = engine::ParticleShapeType::Cone;
    foam->shape.angle = 5.0f;
    foam->shape.radius = 0.35f;
    foam->simulationSpace = engine::ParticleSimulationSpace::World;
    auto fm = Textured("Particles/Alpha", "Textures/Effects/foam", "foam");
    f->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(fm);
    return ps;
}

// The soap: a rounded bar lying flat, long side along z.
engine::GameObject* BuildSoap(engine::GameObject*& visualOut) {
    engine::GameObject* soapObject = engine::CreateGameObject("Soap");
    soapObject->transform.localPosition = {1.0f, BOARD_TOP + 0.5f, -1.2f};
    engine::GameObject* visual = engine::CreateGameObject("Visual", &soapObject->transform);
    visual->transform.localPosition = {0.0f, -0.42f, 0.0f};
    engine::GameObject* wiggle = engine::CreateGameObject("Wiggle", &visual->transform);
    MeshObject("Shadow", engine::MeshPrimitives::Plane(1.2f, 1.5f, 1, 1),
               Textured("Unlit/Transparent", "Textures/Effects/shadow_blob", "shadow"),
               {0.06f, 0.0f, -0.06f}, &wiggle->transform);
    auto bar = MeshObject("Bar", engine::MeshPrimitives::Capsule(0.42f, 1.25f, 28, 8),
                          Textured("Standard", "Textures/Washing/soap", "soap"),
                          {0.0f, 0.16f, 0.0f}, &wiggle->transform);
    bar->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    bar->transform.localScale = {1.0f, 1.0f, 0.36f};
    bar->GetComponent<engine::MeshRenderer>()->GetMaterial()->SetFloat("_Glossiness", 0.75f);
    visualOut = visual;
    return soapObject;
}

}  // namespace

void BuildGame5Scene(engine::Scene&) {
    // --- World ---
    engine::GameObject* cameraObject = scene_props::TopDownCamera({0.78f, 0.9f, 0.92f, 1.0f});

    scene_props::Sun({50.0f, -35.0f, 0.0f}, 0.85f);

    auto tiles = Textured("Standard", "Textures/Washing/tiles", "tiles");
    tiles->SetTextureScale("_MainTex", {5.0f, 6.0f});
    tiles->SetFloat("_Glossiness", 0.2f);  // a glossier floor flares white under the sun
    MeshObject("Floor", engine::MeshPrimitives::Plane(30.0f, 36.0f, 1, 1), tiles,
               {0.0f, -0.6f, 2.0f});
    auto board = Textured("Standard", "Textures/Washing/washboard", "washboard");
    board->SetTexture("_BumpMap", engine::Texture2D::Load("Textures/Washing/washboard_normal"));
    board->SetFloat("_Glossiness", 0.45f);
    // Wide and long enough that it fills every portrait screen the play area
    // is fitted to (the camera's view reaches about 3.4 to each side and from
    // 5.2 below the garment's middle to 9.4 above it): ribs all round the
    // garment, the top board under the display.
    MeshObject("WashBoard", engine::MeshPrimitives::Box({8.0f, 0.3f, 16.4f}), board,
               {0.0f, BOARD_TOP - 0.16f, 2.4f});

    engine::GameObject* clothParent = engine::CreateGameObject("ClothParent");
    clothParent->transform.localPosition = {0.0f, BOARD_TOP, 0.4f};

    // --- Soap (moves before the scrub reads where it is) ---
    engine::GameObject* dragArea = coverage_views::DragArea({0.0f, BOARD_TOP, 0.4f}, CLOTH_SIZE);
    engine::GameObject* visual = nullptr;
    engine::GameObject* soapRoot = BuildSoap(visual);
    auto* animator = soapRoot->AddComponent<engine::Animator>();
    // While it is rubbed the bar wiggles a little on the cloth.
    animator->SetController(
        scene_props::RockWhileMoving("Visual/Wiggle", "isSoapMove", {0.0f, 6.0f, 3.0f}, 0.5f));
    auto* soap = soapRoot->AddComponent<SoapObject>();
    soap->root = visual;
    soap->dragArea = dragArea;
    soap->soap = animator;
    soap->Bubble = Bubbles(&soapRoot->transform);

    // --- Stains and their remover ---
    engine::GameObject* stainsObject = engine::CreateGameObject("CreateStains");
    auto* stains = stainsObject->AddComponent<CreateStains>();
    // The first stage's stains; the stage being played sets its own.
    stains->stainsNum = 5;
    // Mud, coffee, ketchup and grass, soaked into the cloth a little.
    stains->stainsColorList = {{0.40f, 0.29f, 0.17f, 0.92f},
                               {0.45f, 0.27f, 0.12f, 0.85f},
                               {0.66f, 0.12f, 0.07f, 0.9f},
                               {0.35f, 0.48f, 0.15f, 0.85f}};
    for (const char* s : {"stain_splash", "stain_drop", "stain_smudge", "stain_spatter",
                          "stain_ring", "stain_streak"})
        stains->stainsTextureList.push_back(
            engine::Texture2D::Load(std::string("Textures/Stains/") + s));
    stains->stainsScaleMin = 0.28f;
    stains->stainsScaleMax = 0.36f;
    stains->stainsDistance = 1.15f;

    engine::GameObject* removerObject = engine::CreateGameObject("RemoveStains");
    auto* remover = removerObject->AddComponent<RemoveStainsController>();
    remover->clothList = {Garment("tee"), Garment("apron"), Garment("dress")};
    remover->clothParent = &clothParent->transform;
    remover->soapObject = soap;
    remover->stainCanvasSize = {STAIN_LAYER, STAIN_LAYER};
    // A stain fades under the soap: it takes a few circles over it. With the
    // stage rows (5 to 7 stains) a steady scrub cleans a garment in 9 to 14 s.
    remover->eraseValue = 0.027f;
    remover->createStains = stains;
    remover->prepareStains = [](CreateStains& s) { Game5Scene::ApplyStage(s); };

    // --- Result effects in front of the camera ---
    Game3ResultEffect* resultEffect =
        coverage_views::BuildResultEffect({0.0f, 6.0f, 2.5f}, {0.0f, 1.0f, 0.6f}, 1.1f);

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game5Scene");
    auto* controller = controllerObject->AddComponent<Game5Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->soapObject = soap;
    controller->removeStains = remover;

    coverage_views::AssembleScreens<Game5StartView, Game5GameView, Game5ResultView>(
        *controller, cameraObject, resultEffect,
        {engine::Tr("game5.title"), engine::Tr("game5.instruction"), "Textures/Washing/hint_scrub"},
        {0.0f, BOARD_TOP + 0.1f, 0.4f}, {CLOTH_SIZE, CLOTH_SIZE});
}
