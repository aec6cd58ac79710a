// The laundry room and the washing machine of "Game2_MixDetergent".
//
// World layout: the camera looks along +Z. The tub's inside spans x -1.6..1.6,
// z -0.45..0.45 and y 0..2.1; the washer stands at x = 12.
#include "game2/game2_set_builder.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/random/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/metaball.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game2/detergent_metaball_object.h"
#include "game2/liquid_tint.h"
#include "game2/water_level_point.h"
#include "minigame/scene_props.h"

namespace game2_set {

constexpr float DROP_RADIUS = 0.13f;
// Drops slide off each other and spread, so the liquid finds its level.
constexpr float LIQUID_FRICTION = 0.2f;
// Settled liquid sleeps (and costs nothing) once it creeps slower than this.
constexpr float LIQUID_SLEEP = 0.5f;
// A drop all but still this long rests on its own, however the liquid above
// it still flows; a drop landing on it faster than LIQUID_SLEEP stirs it
// again. Slow enough that the surface still levels as before (the counted
// drops and the fill line come out alike; bench/game2_bench BM_FullTub).
constexpr float LIQUID_SETTLE_SPEED = 0.05f;
constexpr float LIQUID_SETTLE = 0.75f;
constexpr float TUB_HALF_WIDTH = 1.6f;
constexpr float TUB_HEIGHT = 2.1f;
constexpr float WALL = 0.2f;

static std::shared_ptr<engine::Material> Lit(engine::Color color, float gloss = 0.35f) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetMainColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

static std::shared_ptr<engine::Material> Textured(const char* shader, const std::string& texture) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    return m;
}

// A surface that repeats its picture `tiles` times across.
static std::shared_ptr<engine::Material> Tiled(const char* shader, const std::string& texture,
                                               glm::vec2 tiles) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    auto picture = engine::Texture2D::Load(texture);
    if (picture) picture->wrapMode = engine::TextureWrapMode::Repeat;
    m->SetMainTexture(picture);
    m->SetTextureScale("_MainTex", tiles);
    return m;
}

static std::shared_ptr<engine::Material> Glass(engine::Color color) {
    auto m = std::make_shared<engine::Material>("Unlit/Transparent", "glass");
    m->SetMainColor(color);
    m->state.cull = engine::CullMode::Off;
    return m;
}

using scene_props::MeshObject;

engine::GameObject* Empty(const std::string& name, glm::vec3 position, engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.localPosition = position;
    return o;
}

// A static box collider with an optional visible box.
static engine::GameObject* Wall(const std::string& name, glm::vec3 centre, glm::vec3 size,
                                engine::Transform* parent, std::shared_ptr<engine::Material> look) {
    engine::GameObject* o =
        look ? MeshObject(name, engine::MeshPrimitives::Box(size), look, centre, parent)
             : Empty(name, centre, parent);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
}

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
        body->settleTime = LIQUID_SETTLE;
        body->settleSpeed = LIQUID_SETTLE_SPEED;
        // Drops leave the spout a little apart, so the stream spreads as it lands.
        body->SetVelocity(
            {engine::Random::Range(-0.3f, 0.3f), 0.0f, engine::Random::Range(-0.15f, 0.15f)});
        o->AddComponent<engine::Metaball>()->radius = DROP_RADIUS * 1.15f;
        o->AddComponent<DetergentMetaballObject>();
        return o;
    };
}

// The water already in the tub: three loose layers of mixed liquid.
static void StartingWater(engine::Transform* root) {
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
                body->settleTime = LIQUID_SETTLE;
                body->settleSpeed = LIQUID_SETTLE_SPEED;
                o->AddComponent<engine::Metaball>()->radius = DROP_RADIUS * 1.15f;
            }
}

engine::GameObject* BuildRoom() {
    // One tiled wall and one counter behind and under both the tub and the
    // washer, wider and taller than any view of the mix, the wash or the
    // glide between them shows: no edge, no seam, no empty space.
    engine::GameObject* room = Empty("Room", {0, 0, 0});
    const float left = -ROOM_MARGIN, right = WASHER_X + ROOM_MARGIN;
    const float width = right - left, middle = (left + right) * 0.5f;
    constexpr float WALL_TILE = 4.0f;  // a tile picture covers 4 x 4 units
    constexpr float WALL_BOTTOM = -4.0f, WALL_TOP = 12.0f;
    const float wallHeight = WALL_TOP - WALL_BOTTOM;
    MeshObject("Wall", engine::MeshPrimitives::Quad(width, wallHeight),
               Tiled("Unlit/Texture", "Textures/Game2/wall_tiles",
                     {width / WALL_TILE, wallHeight / WALL_TILE}),
               {middle, (WALL_TOP + WALL_BOTTOM) * 0.5f, 3.0f}, &room->transform);
    constexpr float COUNTER_HEIGHT = 10.0f, COUNTER_TOP = -0.05f;
    MeshObject("Counter", engine::MeshPrimitives::Box({width, COUNTER_HEIGHT, 5.0f}),
               Tiled("Standard", "Textures/Game2/counter_wood", {width / 3.5f, 3.0f}),
               {middle, COUNTER_TOP - COUNTER_HEIGHT * 0.5f, 0.5f}, &room->transform);
    return room;
}

Tub BuildTub() {
    Tub tub;
    tub.root = Empty("MixArea", {0, 0, 0});
    engine::Transform* root = &tub.root->transform;

    // The ground trigger that catches what spills.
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

static std::shared_ptr<engine::AnimatorController> LaundryAnimations() {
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

Washer BuildWasher(const std::shared_ptr<engine::Material>& mixed) {
    Washer w;
    w.root = Empty("Washer", {WASHER_X, 0, 0});
    engine::Transform* root = &w.root->transform;
    // The cabinet has the rounded corners of its front picture (36 of its
    // 512 pixels across), so no square corner shows past the front.
    const glm::vec2 size{3.2f, 3.6f};
    const float corner = size.x * 36.0f / 512.0f, depth = 2.6f;
    auto cabinet = Lit({0.96f, 0.97f, 1.0f});
    MeshObject("Body", engine::MeshPrimitives::Box({size.x - 2 * corner, size.y, depth}), cabinet,
               {0, size.y * 0.5f, 0.5f}, root);
    MeshObject("BodySides", engine::MeshPrimitives::Box({size.x, size.y - 2 * corner, depth}),
               cabinet, {0, size.y * 0.5f, 0.5f}, root);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            MeshObject("BodyEdge", engine::MeshPrimitives::Cylinder(corner, depth, 16), cabinet,
                       {sx * (size.x * 0.5f - corner),
                        size.y * 0.5f + sy * (size.y * 0.5f - corner), 0.5f},
                       root)
                ->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // along z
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

}  // namespace game2_set
