// Scene "Game2_MixDetergent": a glass tub of water on a laundry-room counter
// with three spouts above it; the player holds the detergent buttons to pour,
// watches the mix bar, and washes once the water reaches the fill line. The
// wash happens at a washing machine standing to the right of the counter.
//
// World layout: the camera looks along +Z. The tub's inside spans x -1.6..1.6,
// z -0.45..0.45 and y 0..2.1; the washer stands at x = 12.
#include <glm/gtc/constants.hpp>

#include "core/game_setting_asset.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/metaball.h"
#include "engine/render/metaball_pass.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game2/detergent_catalogue.h"
#include "game2/detergent_metaball_object.h"
#include "game2/detergent_mix_bar.h"
#include "game2/game2_data_manager.h"
#include "game2/game2_scene.h"
#include "game2/game2_views.h"
#include "game2/game2_wash_controller.h"
#include "game2/injection_detergent_object.h"
#include "game2/liquid_tint.h"
#include "game2/viewpoint_camera.h"
#include "game2/water_level_point.h"
#include "minigame/effect_factory.h"
#include "minigame/evaluation_effect_controller.h"
#include "ui/option_view_builder.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

constexpr float DROP_RADIUS = 0.13f;
// Drops slide off each other and spread, so the liquid finds its level.
constexpr float LIQUID_FRICTION = 0.2f;
// Settled liquid sleeps (and costs nothing) once it creeps slower than this.
constexpr float LIQUID_SLEEP = 0.5f;
constexpr float TUB_HALF_WIDTH = 1.6f;
constexpr float TUB_HALF_DEPTH = 0.45f;
constexpr float TUB_HEIGHT = 2.1f;
constexpr float WALL = 0.2f;
constexpr float FILL_LINE = 1.45f;
constexpr float OVER_LINE = 2.05f;
constexpr float WASHER_X = 12.0f;

std::shared_ptr<engine::Material> Lit(engine::Color color, float gloss = 0.35f) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetMainColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<engine::Material> Textured(const char* shader, const std::string& texture) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    return m;
}

// A surface that repeats its picture `tiles` times across.
std::shared_ptr<engine::Material> Tiled(const char* shader, const std::string& texture,
                                        glm::vec2 tiles) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    auto picture = engine::Texture2D::Load(texture);
    if (picture) picture->wrapMode = engine::TextureWrapMode::Repeat;
    m->SetMainTexture(picture);
    m->SetTextureScale("_MainTex", tiles);
    return m;
}

std::shared_ptr<engine::Material> Glass(engine::Color color) {
    auto m = std::make_shared<engine::Material>("Unlit/Transparent", "glass");
    m->SetMainColor(color);
    m->state.cull = engine::CullMode::Off;
    return m;
}

engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, glm::vec3 position,
                               engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.localPosition = position;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return o;
}

engine::GameObject* Empty(const std::string& name, glm::vec3 position,
                          engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.localPosition = position;
    return o;
}

// A static box collider with an optional visible box.
engine::GameObject* Wall(const std::string& name, glm::vec3 centre, glm::vec3 size,
                         engine::Transform* parent, std::shared_ptr<engine::Material> look) {
    engine::GameObject* o =
        look ? MeshObject(name, engine::MeshPrimitives::Box(size), look, centre, parent)
             : Empty(name, centre, parent);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
}

// One poured drop: a small ball on its slot's layer, splatted as liquid.
engine::Prefab Drop() {
    return [](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("Drop", parent);
        o->SetActive(false);  // Init places and wakes it
        o->tag = std::string(engine::Tag::DETERGENT);
        auto* ball = o->AddComponent<engine::SphereCollider>();
        ball->radius = DROP_RADIUS;
        ball->friction = LIQUID_FRICTION;
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->mass = 0.5f;
        body->angularDrag = 0.5f;
        body->sleepThreshold = LIQUID_SLEEP;
        // Drops leave the spout a little apart, so the stream spreads as it lands.
        body->SetVelocity(
            {engine::Random::Range(-0.3f, 0.3f), 0.0f, engine::Random::Range(-0.15f, 0.15f)});
        o->AddComponent<engine::Metaball>()->radius = DROP_RADIUS * 1.15f;
        o->AddComponent<DetergentMetaballObject>();
        return o;
    };
}

// The water already in the tub: three loose layers of mixed liquid.
void StartingWater(engine::Transform* root) {
    const int nx = 12, nz = 3, layers = 3;
    for (int layer = 0; layer < layers; ++layer)
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i) {
                const float shift = (layer % 2) * DROP_RADIUS * 0.5f;
                glm::vec3 at{-TUB_HALF_WIDTH + DROP_RADIUS + 0.02f + i * 0.265f + shift,
                             DROP_RADIUS + 0.01f + layer * 0.27f,
                             -TUB_HALF_DEPTH + DROP_RADIUS + 0.02f + k * 0.28f};
                engine::GameObject* o = Empty("Water", at, root);
                o->SetLayer(engine::LayerMask::MIXED_DETERGENT);
                o->tag = std::string(engine::Tag::MIXED_DETERGENT);
                auto* ball = o->AddComponent<engine::SphereCollider>();
                ball->radius = DROP_RADIUS;
                ball->friction = LIQUID_FRICTION;
                auto* body = o->AddComponent<engine::Rigidbody>();
                body->angularDrag = 0.5f;
                body->sleepThreshold = LIQUID_SLEEP;
                o->AddComponent<engine::Metaball>()->radius = DROP_RADIUS * 1.15f;
            }
}

struct Tub {
    engine::GameObject* root;
    engine::GameObject* liquid;
    std::vector<engine::Transform*> spouts;
    std::vector<engine::GameObject*> bottles;
    std::vector<engine::MeshRenderer*> bottleModels;
};

Tub BuildTub() {
    Tub tub;
    tub.root = Empty("MixArea", {0, 0, 0});
    engine::Transform* root = &tub.root->transform;

    // Counter, wall and the ground trigger that catches what spills.
    MeshObject("Wall", engine::MeshPrimitives::Quad(30.0f, 16.0f),
               Tiled("Unlit/Texture", "Textures/Game2/wall_tiles", {7.5f, 4.0f}),
               {0.0f, 3.0f, 3.0f}, root);
    MeshObject("Counter", engine::MeshPrimitives::Box({14.0f, 4.0f, 5.0f}),
               Tiled("Standard", "Textures/Game2/counter_wood", {4.0f, 1.2f}), {0.0f, -2.05f, 0.5f},
               root);
    engine::GameObject* ground = Empty("Ground", {0.0f, -0.4f, 0.0f}, root);
    ground->tag = std::string(engine::Tag::GROUND);
    auto* groundZone = ground->AddComponent<engine::BoxCollider>();
    groundZone->size = {16.0f, 0.7f, 10.0f};
    groundZone->isTrigger = true;

    // The tub: an opaque back and floor, clear sides and front.
    const float w = TUB_HALF_WIDTH, d = TUB_HALF_DEPTH, h = TUB_HEIGHT;
    auto plastic = Lit({0.80f, 0.92f, 1.0f}, 0.5f);
    auto clear = Glass({0.85f, 0.95f, 1.0f, 0.18f});
    Wall("Floor", {0, -WALL / 2, 0}, {2 * w + 2 * WALL, WALL, 2 * d + 2 * WALL}, root, plastic);
    Wall("Back", {0, h / 2, d + WALL / 2}, {2 * w + 2 * WALL, h, WALL}, root,
         Textured("Standard", "Textures/Game2/tub_back"));
    Wall("Left", {-w - WALL / 2, h / 2, 0}, {WALL, h, 2 * d}, root, clear);
    Wall("Right", {w + WALL / 2, h / 2, 0}, {WALL, h, 2 * d}, root, clear);
    engine::GameObject* front =
        Wall("Front", {0, h / 2, -d - WALL / 2}, {2 * w + 2 * WALL, h, WALL}, root, nullptr);
    auto frontGlass = Textured("Unlit/Transparent", "Textures/Game2/tub_glass");
    frontGlass->SetRenderQueue(engine::RenderQueue::TRANSPARENT + 5);
    MeshObject("Glass", engine::MeshPrimitives::Quad(2 * w + 2 * WALL, h + 0.1f), frontGlass,
               {0, 0.05f, -WALL / 2 - 0.01f}, &front->transform);
    auto rim = Lit({0.36f, 0.62f, 0.95f}, 0.6f);
    MeshObject("Rim", engine::MeshPrimitives::Box({2 * w + 2 * WALL + 0.08f, 0.12f, 2 * d + 0.5f}),
               rim, {0, h, 0}, root);

    tub.liquid = Empty("Liquid", {0, 0, 0});
    StartingWater(&tub.liquid->transform);

    // Spouts along a rail above the tub, a bottle over each while it pours.
    MeshObject("Rail", engine::MeshPrimitives::Box({3.4f, 0.12f, 0.2f}), Lit({0.6f, 0.64f, 0.7f}),
               {0, 3.1f, 0}, root);
    auto nozzle = Lit({0.75f, 0.78f, 0.84f}, 0.8f);
    auto cap = Lit({1.0f, 1.0f, 1.0f}, 0.5f);
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 1.05f;
        MeshObject("Nozzle" + std::to_string(i), engine::MeshPrimitives::Cylinder(0.1f, 0.4f, 20),
                   nozzle, {x, 2.95f, 0}, root);
        engine::GameObject* spout = Empty("Spout" + std::to_string(i), {x, 2.68f, 0}, root);
        tub.spouts.push_back(&spout->transform);

        engine::GameObject* bottle = Empty("Bottle" + std::to_string(i), {x, 3.75f, 0}, root);
        bottle->transform.SetLocalEulerAngles({0, 0, 180});  // upside down, pouring
        engine::GameObject* model =
            MeshObject("Model", engine::MeshPrimitives::Cylinder(0.34f, 0.9f, 32), cap, {0, 0, 0},
                       &bottle->transform);
        MeshObject("Cap", engine::MeshPrimitives::Cylinder(0.14f, 0.2f, 20), cap, {0, 0.54f, 0},
                   &bottle->transform);
        tub.bottles.push_back(bottle);
        tub.bottleModels.push_back(model->GetComponent<engine::MeshRenderer>());
    }
    return tub;
}

// A probe and its marker: a short bar on the glass, lit when the liquid is there.
WaterLevelPoint* Probe(const std::string& name, glm::vec3 at, engine::Transform* parent,
                       std::shared_ptr<engine::Material> look, engine::MeshRenderer*& marker) {
    engine::GameObject* o = Empty(name, at, parent);
    o->transform.localScale = {0.5f, 1.0f, 2 * TUB_HALF_DEPTH + 0.6f};
    engine::GameObject* bar =
        MeshObject(name + "Marker", engine::MeshPrimitives::Quad(0.7f, 0.07f), std::move(look),
                   {at.x, at.y, -TUB_HALF_DEPTH - WALL - 0.03f}, parent);
    marker = bar->GetComponent<engine::MeshRenderer>();
    return o->AddComponent<WaterLevelPoint>();
}

std::shared_ptr<engine::Material> MarkerLook(engine::Color color) {
    auto m = std::make_shared<engine::Material>("Unlit/Transparent", "marker");
    m->SetMainColor(color);
    m->SetMainTexture(engine::Texture2D::Load("Textures/Game2/level_marker"));
    m->SetRenderQueue(engine::RenderQueue::TRANSPARENT + 10);
    return m;
}

std::shared_ptr<engine::AnimatorController> LaundryAnimations() {
    auto a = std::make_shared<engine::AnimationClip>("RankA", 2.0f, false);
    a->AddCurve("", engine::CurveProperty::LocalEulerAngles,
                {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, -1080}}});
    a->AddCurve("", engine::CurveProperty::LocalScale,
                {{0.0f, glm::vec3(1.0f)},
                 {0.3f, glm::vec3(1.15f)},
                 {1.7f, glm::vec3(1.15f)},
                 {2.0f, glm::vec3(1.0f)}});
    auto b = std::make_shared<engine::AnimationClip>("RankB", 2.0f, false);
    b->AddCurve("", engine::CurveProperty::LocalEulerAngles,
                {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, -540}}});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("RankA", a);
    c->AddState("RankB", b);
    return c;
}

struct Washer {
    engine::GameObject* root;
    engine::GameObject* dispenser;
    std::vector<engine::GameObject*> dispenserStops;
    engine::GameObject* cup;
    engine::GameObject* cupTilt;
    std::vector<engine::GameObject*> cupPlaces;
    engine::GameObject* bottom;
    engine::GameObject* bubbles;
    engine::Animator* laundry;
};

Washer BuildWasher(const std::shared_ptr<engine::Material>& mixed) {
    Washer w;
    w.root = Empty("Washer", {WASHER_X, 0, 0});
    engine::Transform* root = &w.root->transform;
    MeshObject("Wall", engine::MeshPrimitives::Quad(16.0f, 12.0f),
               Tiled("Unlit/Texture", "Textures/Game2/wall_tiles", {4.0f, 3.0f}),
               {0.0f, 3.0f, 3.0f}, root);
    MeshObject("Floor", engine::MeshPrimitives::Box({16.0f, 0.5f, 8.0f}),
               Tiled("Standard", "Textures/Game2/counter_wood", {4.0f, 2.0f}), {0.0f, -0.25f, 0.0f},
               root);
    MeshObject("Body", engine::MeshPrimitives::Box({3.2f, 3.6f, 2.6f}), Lit({0.96f, 0.97f, 1.0f}),
               {0, 1.8f, 0.5f}, root);
    auto front = Textured("Standard", "Textures/Game2/washer_front");
    front->SetFloat("_Cutoff", 0.5f);  // opaque, with its rounded corners cut out
    MeshObject("Front", engine::MeshPrimitives::Quad(3.2f, 3.6f), front, {0, 1.8f, -0.81f}, root);
    // Laundry behind the door's glass.
    engine::GameObject* laundry = Empty("Laundry", {0, 1.55f, -0.84f}, root);
    const char* garments[] = {"shirt", "towel", "socks", "trousers"};
    for (int i = 0; i < 4; ++i) {
        const float a = i * glm::half_pi<float>();
        auto look = Textured("Unlit/Transparent", std::string("Textures/Garments/") + garments[i]);
        look->state.cull = engine::CullMode::Off;
        look->SetRenderQueue(engine::RenderQueue::TRANSPARENT + 2);  // inside the door's glass
        MeshObject(garments[i], engine::MeshPrimitives::Quad(0.8f, 0.8f), look,
                   {0.38f * std::cos(a), 0.38f * std::sin(a), -0.01f * i}, &laundry->transform)
            ->transform.SetLocalEulerAngles({0, 0, 45.0f + i * 80.0f});
    }
    w.laundry = laundry->AddComponent<engine::Animator>();
    w.laundry->SetController(LaundryAnimations());
    MeshObject("DoorGlass", engine::MeshPrimitives::Quad(2.0f, 2.0f),
               Textured("Unlit/Transparent", "Textures/Game2/door_glass"), {0, 1.55f, -0.9f}, root);

    // The detergent drawer on the top left slides out toward the camera.
    w.dispenser = Empty("Dispenser", {-0.85f, 3.3f, -0.1f}, root);
    MeshObject("Tray", engine::MeshPrimitives::Box({1.1f, 0.28f, 1.0f}), Lit({0.86f, 0.9f, 0.96f}),
               {0, 0, 0}, &w.dispenser->transform);
    MeshObject("Handle", engine::MeshPrimitives::Box({0.9f, 0.3f, 0.08f}),
               Lit({0.45f, 0.72f, 1.0f}, 0.6f), {0, 0, -0.52f}, &w.dispenser->transform);
    engine::GameObject* anchor =
        Empty("BottomAnchor", {0, 6.0f + 0.16f, 0}, &w.dispenser->transform);
    w.bottom = MeshObject("Bottom", engine::MeshPrimitives::Box({0.9f, 0.04f, 0.8f}),
                          Lit({0.8f, 0.9f, 1.0f}, 0.8f), {0, -6.4f, 0}, &anchor->transform);
    w.bottom->AddComponent<LiquidTint>()->source = mixed;
    w.dispenser->SetActive(false);
    w.dispenserStops = {Empty("DispenserIn", {-0.85f, 3.3f, -0.1f}, root),
                        Empty("DispenserOut", {-0.85f, 3.3f, -1.2f}, root)};

    // The measuring cup with the mix, tipped over the drawer.
    w.cup = Empty("MixedDetergent", {0, 0, 0});
    w.cupTilt = Empty("Tilt", {0, 0, 0}, &w.cup->transform);
    MeshObject("Cup", engine::MeshPrimitives::Cylinder(0.36f, 0.8f, 32),
               Glass({0.9f, 0.96f, 1.0f, 0.35f}), {0.3f, 0.4f, 0}, &w.cupTilt->transform);
    engine::GameObject* contents =
        MeshObject("Contents", engine::MeshPrimitives::Cylinder(0.32f, 0.55f, 32),
                   Lit({0.8f, 0.9f, 1.0f}, 0.8f), {0.3f, 0.3f, 0}, &w.cupTilt->transform);
    contents->AddComponent<LiquidTint>()->source = mixed;
    w.cup->SetActive(false);
    w.cupPlaces = {Empty("CupAtTub", {0, 2.5f, 0}),
                   Empty("CupAtDrawer", {WASHER_X - 1.25f, 3.95f, -1.2f})};

    // Bubbles pouring out of the door for a poor mix.
    w.bubbles = Empty("Bubbles", {0, 1.55f, -1.0f}, root);
    auto* foam = engine::ParticleSystem::AddTo(*w.bubbles);
    foam->duration = 2.0f;
    foam->startLifetime = {1.2f, 2.0f};
    foam->startSpeed = {0.6f, 1.6f};
    foam->startSize = {0.25f, 0.6f};
    foam->gravityModifier = -0.05f;
    foam->rateOverTime = 40;
    foam->shape.type = engine::ParticleShapeType::Sphere;
    foam->shape.radius = 0.8f;
    foam->colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
    auto bubble = Textured("Particles/Alpha", "Textures/Effects/bubble");
    w.bubbles->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(bubble);
    w.bubbles->SetActive(false);
    return w;
}

engine::GameObject* Viewpoint(const std::string& name, glm::vec3 position, glm::vec3 euler) {
    engine::GameObject* o = Empty(name, position);
    o->transform.SetEulerAngles(euler);
    return o;
}

// One slot of the mix bar: its target segment (in the targets row) and its
// fill (in the fills row, scaled by the share).
DetergentItem BarSlot(engine::GameObject* targets, engine::GameObject* fills, int i) {
    DetergentItem item;
    item.Root = Rect(targets, "Target" + std::to_string(i), {0.0f, 0.5f}, {0, 0}, {449, 96});
    item.RateRangeImage = Image(&item.Root->gameObject(), "Range", "Textures/UI/bar_range_white",
                                {0.5f, 0.5f}, {0, 0}, {449, 96});
    item.RateRangeImage->rectTransform()->anchorMin = {0, 0};
    item.RateRangeImage->rectTransform()->anchorMax = {1, 1};
    item.RateRangeImage->rectTransform()->sizeDelta = {0, 0};
    item.IconImage = Image(&item.Root->gameObject(), "Icon", "Textures/Detergent/icon_0",
                           {0.5f, 1.0f}, {0, 70}, {120, 120});
    item.BarRoot = Rect(fills, "Fill" + std::to_string(i), {0.0f, 0.5f}, {0, 0}, {1347, 56});
    item.BarRoot->pivot = {0.0f, 0.5f};
    item.BarRoot->transform().localScale = {0.0f, 1.0f, 1.0f};
    item.BarImage = Image(&item.BarRoot->gameObject(), "Bar", "Textures/UI/bar_fill_white",
                          {0.5f, 0.5f}, {0, 0}, {1347, 56});
    item.BarImage->rectTransform()->anchorMin = {0, 0};
    item.BarImage->rectTransform()->anchorMax = {1, 1};
    item.BarImage->rectTransform()->sizeDelta = {0, 0};
    return item;
}

engine::HorizontalLayoutGroup* Row(engine::GameObject* o, float spacing, engine::TextAnchor align) {
    auto* row = o->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = align;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return row;
}

}  // namespace

void BuildGame2Scene(engine::Scene&) {
    // --- Data ---
    engine::GameObject* dataObject = engine::CreateGameObject("Game2DataManager");
    dataObject->AddComponent<Game2DataManager>()->detergentInfoList = DetergentCatalogue();

    // --- Liquid materials ---
    std::vector<std::shared_ptr<engine::Material>> detergentMat;
    for (int i = 0; i < 3; ++i)
        detergentMat.push_back(std::make_shared<engine::Material>(
            engine::MetaballBlobShader(), "Detergent" + std::to_string(i + 1)));
    auto mixedMat =
        std::make_shared<engine::Material>(engine::MetaballBlobShader(), "MixedDetergent");
    mixedMat->SetMainColor({0.62f, 0.84f, 1.0f, 0.75f});  // clear water until a detergent joins

    // --- Camera and light ---
    engine::GameObject* vpMix = Viewpoint("ViewMix", {0.0f, 1.9f, -10.0f}, {2.0f, 0, 0});
    engine::GameObject* vpDrawer =
        Viewpoint("ViewDrawer", {WASHER_X - 0.4f, 5.9f, -6.2f}, {24.0f, 0, 0});
    engine::GameObject* vpWasher = Viewpoint("ViewWasher", {WASHER_X, 2.1f, -7.4f}, {3.0f, 0, 0});
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = {0.93f, 0.95f, 1.0f};
    cameraObject->AddComponent<ViewpointCamera>()->viewpoints = {vpMix, vpDrawer, vpWasher};
    auto* liquidPass = cameraObject->AddComponent<engine::MetaballPass>();
    liquidPass->passLayer = engine::LayerMask::WATER;
    liquidPass->layers = {{engine::LayerMask::DETERGENT1, detergentMat[0]},
                          {engine::LayerMask::DETERGENT2, detergentMat[1]},
                          {engine::LayerMask::DETERGENT3, detergentMat[2]},
                          {engine::LayerMask::MIXED_DETERGENT, mixedMat}};
    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({40.0f, -25.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.05f;

    // --- Tub, spouts and probes ---
    Tub tub = BuildTub();
    engine::GameObject* probes = Empty("Probes", {0, 0, 0}, &tub.root->transform);
    auto lineOff = MarkerLook({1.0f, 1.0f, 1.0f, 0.85f});
    auto lineOn = MarkerLook({0.35f, 0.95f, 0.45f, 1.0f});
    auto lineOver = MarkerLook({1.0f, 0.4f, 0.4f, 1.0f});
    auto* injection =
        engine::CreateGameObject("InjectionDetergent")->AddComponent<InjectionDetergentObject>();
    injection->Root = &tub.liquid->transform;
    injection->metaballBase = Drop();
    injection->injectionStartPositionList = tub.spouts;
    injection->detergentMat = detergentMat;
    injection->mixedDetergentMat = mixedMat;
    injection->bottleList = tub.bottles;
    injection->bottleModelList = tub.bottleModels;
    injection->waterLevelClearMat = lineOn;
    injection->waterLevelOverMat = lineOver;
    injection->waterLevelMat = lineOff;
    for (int i = 0; i < 3; ++i) {
        engine::MeshRenderer* marker = nullptr;
        injection->clearWaterLevelList.push_back(Probe("FillLine" + std::to_string(i),
                                                       {(i - 1) * 1.1f, FILL_LINE, 0},
                                                       &probes->transform, lineOff, marker));
        injection->clearWaterLevelMeshList.push_back(marker);
    }
    for (int i = 0; i < 2; ++i) {
        engine::MeshRenderer* marker = nullptr;
        injection->overWaterLevelList.push_back(Probe("OverLine" + std::to_string(i),
                                                      {i == 0 ? -1.1f : 1.1f, OVER_LINE, 0},
                                                      &probes->transform, lineOff, marker));
        injection->overWaterLevelMeshList.push_back(marker);
    }

    // --- Washer and the wash ---
    Washer washer = BuildWasher(mixedMat);
    engine::GameObject* effects = Empty("EvaluationEffect", {WASHER_X, 2.4f, -3.0f});
    auto* evaluationEffect = effects->AddComponent<EvaluationEffectController>();
    evaluationEffect->successParticle = effect_factory::EmojiBurst(
        "Success", {WASHER_X, 1.6f, -3.0f}, &effects->transform, 8, 0.9f);
    evaluationEffect->failureParticle = effect_factory::EmojiBurst(
        "Failure", {WASHER_X, 1.6f, -3.0f}, &effects->transform, 5, 0.9f);
    // The bursts restart by reactivation: they play on activation and start hidden.
    for (engine::GameObject* p :
         {evaluationEffect->successParticle, evaluationEffect->failureParticle}) {
        p->GetComponent<engine::ParticleSystem>()->playOnAwake = true;
        p->SetActive(false);
    }
    evaluationEffect->successEmojiRenderer =
        evaluationEffect->successParticle->GetComponent<engine::ParticleSystemRenderer>();
    evaluationEffect->failureEmojiRenderer =
        evaluationEffect->failureParticle->GetComponent<engine::ParticleSystemRenderer>();
    auto emoji = [](const char* name) {
        return engine::Texture2D::Load(std::string("Textures/Emoji/") + name);
    };
    evaluationEffect->emojiList = {
        {EvaluationType::RankA, emoji("good_party")}, {EvaluationType::RankA, emoji("good_stars")},
        {EvaluationType::RankB, emoji("good_smile")}, {EvaluationType::RankB, emoji("good_thumbs")},
        {EvaluationType::RankC, emoji("bad_dizzy")},  {EvaluationType::RankC, emoji("bad_weary")},
    };

    auto* wash = engine::CreateGameObject("WashController")->AddComponent<Game2WashController>();
    wash->cameraPositionList = {vpMix, vpDrawer};
    wash->mixedDetergentPositionList = washer.cupPlaces;
    wash->dispenserPositionList = washer.dispenserStops;
    wash->mixedDetergent = washer.cup;
    wash->dispenser = washer.dispenser;
    wash->bubbleObject = washer.bubbles;
    wash->mixedDetergentObjectList = {washer.cupTilt};
    wash->hideObjectList = {tub.root, tub.liquid};
    wash->bottom = washer.bottom;
    wash->laundryStateMachine = washer.laundry;
    wash->evaluationEffect = evaluationEffect;

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game2Scene");
    auto* controller = controllerObject->AddComponent<Game2Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->injectionDetergent = injection;
    controller->washController = wash;

    engine::GameObject* canvas = Canvas("Canvas", 0);

    // Start view: what to do, in one look.
    engine::GameObject* startRoot = &Stretch(canvas, "StartView")->gameObject();
    auto* startView = startRoot->AddComponent<Game2StartView>();
    startView->root = startRoot;
    ScreenButton(startRoot, "TapArea", [startView] { startView->OnClickScreen(); });
    Image(startRoot, "Backdrop", "Textures/UI/panel_dark", {0.5f, 0.62f}, {0, 0}, {960, 460});
    engine::Label* title = Text(startRoot, "Title", "MIX THE DETERGENT", 64.0f, palette::Sun,
                                {0.5f, 0.62f}, {0, 120}, {940, 110});
    title->wordWrap = false;
    Text(startRoot, "Instruction", "Hold a bottle button to pour. Match the mix bar, then wash!",
         46.0f, palette::White, {0.5f, 0.62f}, {0, -50}, {880, 200});
    Image(startRoot, "Hand", "Textures/UI/guide_hand", {0.5f, 0.36f}, {0, 0}, {200, 200});
    Text(startRoot, "Tap", "Tap to start", 56.0f, palette::Ink, {0.5f, 0.46f}, {0, 0}, {900, 100});

    // Game view: level and mix bar along the top, buttons along the bottom.
    engine::GameObject* gameRoot = &Stretch(canvas, "GameView")->gameObject();
    auto* gameView = gameRoot->AddComponent<Game2GameView>();
    gameView->root = gameRoot;
    gameView->levelText = Text(gameRoot, "Level", "LEVEL 1", 72.0f, palette::White, {0.5f, 1.0f},
                               {0, -120}, {800, 100});
    gameView->levelText->outline = 6.0f;
    gameView->levelText->outlineColor = palette::Ink;

    engine::RectTransform* barArea = Rect(gameRoot, "MixBar", {0.5f, 1.0f}, {0, -330}, {1347, 96});
    barArea->transform().localScale = {0.72f, 0.72f, 1.0f};
    Image(&barArea->gameObject(), "Frame", "Textures/UI/progress_frame", {0.5f, 0.5f}, {0, 0},
          {1400, 130});
    engine::RectTransform* targets =
        Rect(&barArea->gameObject(), "Targets", {0.5f, 0.5f}, {0, 0}, {1347, 96});
    Row(&targets->gameObject(), 0, engine::TextAnchor::MiddleLeft);
    engine::RectTransform* fills =
        Rect(&barArea->gameObject(), "Fills", {0.5f, 0.5f}, {0, 0}, {1347, 56});
    auto* fillRow = Row(&fills->gameObject(), 0, engine::TextAnchor::MiddleLeft);
    fillRow->childScaleWidth = true;
    auto* mixBar = barArea->gameObject().AddComponent<DetergentMixBar>();
    mixBar->layoutGroup = fillRow;
    for (int i = 0; i < 3; ++i)
        mixBar->detergentItemList.push_back(
            BarSlot(&targets->gameObject(), &fills->gameObject(), i));
    gameView->progressBar = mixBar;

    engine::RectTransform* buttons =
        Rect(gameRoot, "DetergentButtons", {0.5f, 0.0f}, {0, 390}, {1000, 270});
    Row(&buttons->gameObject(), 60, engine::TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
        engine::Button* b =
            Button(&buttons->gameObject(), "Detergent" + std::to_string(i),
                   "Textures/UI/button_detergent", {0.5f, 0.5f}, {0, 0}, {260, 260}, nullptr);
        auto* trigger = b->gameObject().AddComponent<engine::EventTrigger>();
        trigger->AddEntry(
            engine::EventTriggerType::PointerDown,
            [gameView, i](engine::PointerEventData&) { gameView->OnDownDetergentButton(i); });
        trigger->AddEntry(
            engine::EventTriggerType::PointerUp,
            [gameView, i](engine::PointerEventData&) { gameView->OnUpDetergentButton(i); });
        mixBar->detergentItemList[i].ButtonImage = b->gameObject().GetComponent<engine::UIImage>();
        mixBar->detergentItemList[i].ButtonIconImage =
            Image(&b->gameObject(), "Icon", "Textures/Detergent/icon_0", {0.5f, 0.5f}, {0, 12},
                  {170, 170});
        // The cover swallows presses while the tub takes no more.
        engine::Button* cover = Button(&b->gameObject(), "Cover", "Textures/UI/button_cover",
                                       {0.5f, 0.5f}, {0, 0}, {260, 260}, nullptr);
        cover->transition = engine::Selectable::Transition::None;
        cover->gameObject().SetActive(false);
        gameView->detergentButtonList.push_back(b);
        gameView->detergentButtonCoverList.push_back(&cover->gameObject());
    }
    gameView->washButton =
        Button(gameRoot, "WashButton", "Textures/UI/button_wash_off", {0.5f, 0.0f}, {0, 120},
               {520, 170}, [gameView] { gameView->OnClickStartWashButton(); });
    gameView->washButtonImageList = {engine::Texture2D::Load("Textures/UI/button_wash_off"),
                                     engine::Texture2D::Load("Textures/UI/button_wash_on")};
    wash->gaemView = gameView;

    // Result view: the grade picture, the way on, and the option button.
    engine::GameObject* resultRoot = &Stretch(canvas, "ResultView")->gameObject();
    auto* resultView = resultRoot->AddComponent<Game2ResultView>();
    resultView->root = resultRoot;
    ScreenButton(resultRoot, "TapArea", [resultView] { resultView->OnClickScreen(); });
    resultView->evaluationImage =
        Image(resultRoot, "Grade", "Textures/Grades/rank_a", {0.5f, 0.72f}, {0, 0}, {960, 320});
    auto grade = [](const char* name) {
        return engine::Texture2D::Load(std::string("Textures/Grades/") + name);
    };
    resultView->evaluationTextList = {{EvaluationType::RankA, grade("rank_a")},
                                      {EvaluationType::RankB, grade("rank_b")},
                                      {EvaluationType::RankC, grade("rank_c")}};
    engine::GameObject* next =
        &Rect(resultRoot, "Next", {0.5f, 0.3f}, {0, 0}, {900, 300})->gameObject();
    Image(next, "NextLabel", "Textures/UI/button_label_next", {0.5f, 0.5f}, {0, 40}, {480, 200});
    Text(next, "Tap", "Tap to continue", 52.0f, palette::Ink, {0.5f, 0.5f}, {0, -90}, {900, 100});
    next->SetActive(false);
    resultView->nextGameButton = next;
    Button(resultRoot, "OptionButton", "Textures/UI/button_option", {1.0f, 1.0f}, {-120, -140},
           {170, 170}, [resultView] { resultView->OnClickOptionButton(); });
    resultView->optionView = BuildOptionView(canvas);

    controller->startView = startView;
    controller->gameView = gameView;
    controller->resultView = resultView;
}
