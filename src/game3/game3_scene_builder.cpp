// Scene "Game3_IronTheLaundry": a crumpled garment lies on an ironing board
// seen from above; the player slides the iron over it until it is pressed.
//
// World layout: the board lies along world z (up the screen) at y = 0; the
// garment is a 4 × 4 sheet on it, its picture's top toward +z, so a texture's
// v runs along +z and u along +x, and the iron's yaw (from +z toward +x) is
// the brush's clockwise turn. The camera looks down from 10 units away, so a
// finger's move maps about one to one onto the iron's move.
#include <algorithm>
#include <cmath>

#include "core/routing/game_setting_asset.h"
#include "engine/anim/animator.h"
#include "engine/assets/string_table.h"
#include "engine/log/log.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game3/game3_scene.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "minigame/coverage_views_builder.h"
#include "minigame/scene_props.h"
#include "ui/ui_factory.h"

using namespace ui_factory;
using scene_props::CollisionOf;
using scene_props::MeshObject;
using scene_props::Textured;

namespace {

constexpr float CLOTH_SIZE = 4.0f;
constexpr float BOARD_TOP = 0.0f;
constexpr float IRON_SCALE = 0.9f;
// The board: a flattened capsule along world z, its outline a stadium.
constexpr float BOARD_RADIUS = 2.75f;
constexpr float BOARD_Z = 0.6f;
// How far inside the board's outline a point must be to count as covered.
constexpr float UNDER_BOARD_MARGIN = 0.3f;

// Whether (x, z from the board's middle) is well inside the board's outline.
bool UnderBoard(float x, float z) {
    const float along = std::clamp(z, -BOARD_RADIUS, BOARD_RADIUS);
    return std::hypot(x, z - along) < BOARD_RADIUS - UNDER_BOARD_MARGIN;
}

std::shared_ptr<engine::Material> Plain(const std::string& name, engine::Color color,
                                        float gloss = 0.35f) {
    auto m = std::make_shared<engine::Material>("Standard", name);
    m->SetMainColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// A garment template: a sheet with the garment picture, its wrinkle normal
// map, a collision mesh for the iron's ray and a canvas that paints the map.
engine::Prefab Garment(const std::string& name) {
    return [name](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject(name, parent);
        o->transform.localPosition = {0.0f, 0.03f, 0.0f};
        auto mesh = engine::MeshPrimitives::Plane(CLOTH_SIZE, CLOTH_SIZE, 24, 24);
        auto material = std::make_shared<engine::Material>("Cloth", name);
        // Both pictures are read on the CPU: the pressed share is judged on
        // them and the iron paints on copies of them.
        material->SetMainTexture(engine::Texture2D::Load("Textures/Garments/" + name, true));
        const std::string wrinkles = "Textures/Garments/" + name + "_normal";
        auto normalMap = engine::Texture2D::Load(wrinkles, true);
        if (!normalMap)
            engine::Log::Error("The garment " + name + " has no wrinkles: " + wrinkles +
                               " is missing");
        material->SetTexture("_BumpMap", normalMap);
        material->SetFloat("_BumpScale", 1.6f);
        material->SetFloat("_Glossiness", 0.3f);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        o->AddComponent<engine::MeshCollider>()->SetMesh(CollisionOf(*mesh));
        auto* canvas = o->AddComponent<engine::PaintCanvas>();
        canvas->paintMainTexture = false;  // the iron presses, it doesn't colour
        return o;
    };
}

engine::ParticleSystem* Steam(engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject("Steam", parent);
    o->transform.localPosition = {0.0f, 0.25f, 0.55f};
    o->transform.localRotation = glm::quat(glm::radians(glm::vec3(-70.0f, 0.0f, 0.0f)));
    engine::ParticleSystem* ps = engine::ParticleSystem::AddTo(*o);
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 18;
    ps->startLifetime = {0.7f, 1.1f};
    ps->startSpeed = {0.8f, 1.4f};
    ps->startSize = {0.35f, 0.6f};
    ps->startRotation = {0.0f, 360.0f};
    ps->startColor = {1.0f, 1.0f, 1.0f, 0.55f};
    ps->sizeOverLifetime = engine::FloatCurve::Linear(0.6f, 2.0f);
    ps->colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}};
    ps->shape.type = engine::ParticleShapeType::Cone;
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.12f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    auto m = Textured("Particles/Alpha", "Textures/Ironing/steam", "steam");
    o->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(m);
    return ps;
}

// The iron: a pointed sole and shell, a handle, a water window; the point
// faces +z.
engine::GameObject* BuildIron(engine::GameObject*& visualOut) {
    engine::GameObject* ironObject = engine::CreateGameObject("Iron");
    ironObject->transform.localPosition = {0.0f, BOARD_TOP + 0.6f, -1.2f};
    engine::GameObject* visual = engine::CreateGameObject("Visual", &ironObject->transform);
    visual->transform.localPosition = {0.0f, -0.55f, 0.0f};
    visual->transform.localScale = glm::vec3(IRON_SCALE);
    // The visual root turns to face the motion; the rocker under it rocks.
    engine::GameObject* rocker = engine::CreateGameObject("Rocker", &visual->transform);
    MeshObject("Shadow", engine::MeshPrimitives::Plane(1.5f, 1.8f, 1, 1),
               Textured("Unlit/Transparent", "Textures/Effects/shadow_blob", "shadow"),
               {0.08f, 0.01f, -0.08f}, &rocker->transform);
    auto sole = engine::MeshPrimitives::Capsule(0.42f, 1.35f, 24, 8);
    engine::GameObject* soleObject =
        MeshObject("Sole", sole, Plain("iron_sole", {0.82f, 0.85f, 0.9f}, 0.8f),
                   {0.0f, 0.06f, 0.0f}, &rocker->transform);
    soleObject->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    soleObject->transform.localScale = {1.0f, 1.0f, 0.12f};
    engine::GameObject* shell =
        MeshObject("Shell", engine::MeshPrimitives::Capsule(0.38f, 1.2f, 24, 8),
                   Textured("Standard", "Textures/Ironing/iron_shell", "iron_shell"),
                   {0.0f, 0.2f, -0.03f}, &rocker->transform);
    shell->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    shell->transform.localScale = {1.0f, 1.0f, 0.38f};
    engine::GameObject* handle = MeshObject(
        "Handle", engine::MeshPrimitives::Capsule(0.09f, 0.85f, 16, 6),
        Plain("iron_handle", {0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.52f, -0.12f}, &rocker->transform);
    handle->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    MeshObject("HandleFront", engine::MeshPrimitives::Cylinder(0.08f, 0.36f, 12),
               Plain("iron_handle", {0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.36f, 0.22f},
               &rocker->transform);
    MeshObject("HandleBack", engine::MeshPrimitives::Cylinder(0.08f, 0.36f, 12),
               Plain("iron_handle", {0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.36f, -0.46f},
               &rocker->transform);
    engine::GameObject* dial = MeshObject(
        "Dial", engine::MeshPrimitives::Cylinder(0.12f, 0.06f, 20),
        Plain("iron_dial", {1.0f, 0.45f, 0.42f}, 0.6f), {0.0f, 0.36f, -0.58f}, &rocker->transform);
    (void)dial;
    visualOut = visual;
    return ironObject;
}

}  // namespace

void BuildGame3Scene(engine::Scene&) {
    // --- World ---
    engine::GameObject* cameraObject = scene_props::TopDownCamera({0.96f, 0.88f, 0.78f, 1.0f});

    // A low key light from the side rakes across the creases.
    scene_props::Sun({32.0f, -60.0f, 0.0f}, 0.95f);

    // The floor and the board's rim lie under the board, which the camera
    // looks down on from above its middle: what the board covers of them is
    // left out (the board's outline is convex, so from a point above it a
    // line of sight to anything under its outline passes through it).
    auto floor = Textured("Standard", "Textures/Ironing/floor", "floor");
    floor->SetTextureScale("_MainTex", {4.0f, 5.0f});
    const glm::vec3 floorAt{0.0f, -2.5f, 2.0f};
    MeshObject("Floor",
               scene_props::WithoutHidden(
                   *engine::MeshPrimitives::Plane(30.0f, 36.0f, 30, 36),
                   [&](glm::vec3 p) { return UnderBoard(p.x, p.z + floorAt.z - BOARD_Z); }),
               floor, floorAt);
    auto cover = Textured("Standard", "Textures/Ironing/board_cover", "board_cover");
    cover->SetTextureScale("_MainTex", {1.0f, 2.0f});
    cover->SetFloat("_Glossiness", 0.1f);
    engine::GameObject* board = MeshObject(
        "IroningBoard", engine::MeshPrimitives::Capsule(BOARD_RADIUS, 4.0f * BOARD_RADIUS, 40, 10),
        cover, {0.0f, BOARD_TOP - 0.12f, BOARD_Z});
    board->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    board->transform.localScale = {1.0f, 1.0f, 0.04f};
    // Turned like the board: its local y runs along world z.
    engine::GameObject* rim = MeshObject(
        "BoardRim",
        scene_props::WithoutHidden(*engine::MeshPrimitives::Capsule(2.85f, 11.1f, 40, 10),
                                   [](glm::vec3 p) { return UnderBoard(p.x, p.y); }),
        Plain("board_rim", {0.55f, 0.6f, 0.68f}, 0.6f), {0.0f, BOARD_TOP - 0.2f, BOARD_Z});
    rim->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    rim->transform.localScale = {1.0f, 1.0f, 0.03f};

    engine::GameObject* clothParent = engine::CreateGameObject("ClothParent");
    clothParent->transform.localPosition = {0.0f, BOARD_TOP, 0.4f};

    // --- Iron ---
    engine::GameObject* dragArea = coverage_views::DragArea({0.0f, BOARD_TOP, 0.4f}, CLOTH_SIZE);
    engine::GameObject* visual = nullptr;
    engine::GameObject* ironRoot = BuildIron(visual);
    auto* animator = ironRoot->AddComponent<engine::Animator>();
    // While moving the iron rocks gently on its sole.
    animator->SetController(
        scene_props::RockWhileMoving("Visual/Rocker", "isIronMove", {1.5f, 0.0f, 2.0f}, 0.6f));
    auto* iron = ironRoot->AddComponent<IronObject>();
    iron->root = visual;
    iron->dragArea = dragArea;
    iron->iron = animator;
    iron->steam = Steam(&visual->transform);

    // --- Painter ---
    engine::GameObject* painterObject = engine::CreateGameObject("PaintManager");
    auto* painter = painterObject->AddComponent<PaintManager>();
    painter->clothList = {Garment("shirt"), Garment("towel"), Garment("trousers"),
                          Garment("socks")};
    painter->clothParent = &clothParent->transform;
    painter->IronBrush.SetBrushTexture(engine::Texture2D::Load("Textures/Brushes/iron_brush"));
    painter->IronBrush.SetBrushNormalTexture(
        engine::Texture2D::Load("Textures/Brushes/iron_brush_normal"));
    painter->ironObject = iron;
    painter->judgmentSize = {128.0f, 128.0f};
    // The sole is about a fifth of the garment wide.
    painter->startBrushScale = 0.26f;
    painter->endBrushScale = 0.34f;

    // --- Result effects in front of the camera ---
    Game3ResultEffect* resultEffect =
        coverage_views::BuildResultEffect({0.0f, 6.0f, 2.5f}, {0.0f, 1.0f, 0.6f}, 1.1f);

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game3Scene");
    auto* controller = controllerObject->AddComponent<Game3Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->ironObject = iron;
    controller->paintController = painter;

    coverage_views::AssembleScreens<Game3StartView, Game3GameView, Game3ResultView>(
        *controller, cameraObject, resultEffect,
        {engine::Tr("game3.title"), engine::Tr("game3.instruction"), "Textures/Ironing/hint_path"},
        {0.0f, BOARD_TOP + 0.1f, 0.4f}, {CLOTH_SIZE, CLOTH_SIZE});
}
