#include "game4/game4_props.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game4/game4_character_controller.h"
#include "game4/game4_hanger_object.h"
#include "game4/game4_obstacle_barrel.h"
#include "game4/game4_rig.h"
#include "game4/ground_shadow.h"

namespace game4_props {

using namespace game4_rig;

namespace {

engine::GameObject* Arm(const std::string& name, glm::vec3 shoulder, engine::Color sleeve,
                        engine::Transform* parent) {
    engine::GameObject* pivot = engine::CreateGameObject(name, parent);
    pivot->transform.localPosition = shoulder;
    auto sleeveMaterial = std::make_shared<engine::Material>("Standard", name + "Sleeve");
    sleeveMaterial->SetMainColor(sleeve);
    MeshObject("Arm", engine::MeshPrimitives::Capsule(0.075f, ARM_LENGTH, 12, 4), sleeveMaterial,
               {0.0f, -ARM_LENGTH * 0.5f, 0.0f}, &pivot->transform);
    auto skin = std::make_shared<engine::Material>("Standard", "Skin");
    skin->SetMainColor(SKIN);
    MeshObject("Hand", engine::MeshPrimitives::Sphere(0.09f, 14, 8), skin,
               {0.0f, -ARM_LENGTH, 0.0f}, &pivot->transform);
    return pivot;
}

// A bright burst of sparkles and dust where the hanger strikes: a hit must read
// at a glance.
engine::ParticleSystem* HitBurst(engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject("HitBurst", parent);
    engine::ParticleSystem* ps = engine::ParticleSystem::AddTo(*o);
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    ps->duration = 0.6f;
    ps->startLifetime = {0.35f, 0.6f};
    ps->startSpeed = {2.5f, 4.5f};
    ps->startSize = {0.25f, 0.45f};
    ps->startRotation = {0.0f, 360.0f};
    ps->drag = 0.9f;
    ps->startColorChoices = {{1.0f, 0.93f, 0.45f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.3f}};
    ps->bursts = {engine::ParticleBurst{0.0f, 14, 14, 1, 0.1f, 1.0f}};
    ps->shape.type = engine::ParticleShapeType::Sphere;
    ps->shape.radius = 0.1f;
    ps->sizeOverLifetime.keys = {{0.0f, 0.6f}, {0.2f, 1.2f}, {1.0f, 0.2f}};
    ps->colorOverLifetime.alphaKeys = {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}};
    auto material = std::make_shared<engine::Material>("Particles/Additive", "HitBurst");
    material->SetMainTexture(engine::Texture2D::Load("Textures/Effects/sparkle"));
    o->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(material);
    return ps;
}

}  // namespace

std::shared_ptr<engine::Material> Lit(const std::string& texture, engine::Color tint) {
    auto m = std::make_shared<engine::Material>("Standard", texture.empty() ? "Tint" : texture);
    if (!texture.empty()) m->SetMainTexture(engine::Texture2D::Load(texture));
    m->SetMainColor(tint);
    return m;
}

engine::GameObject* BlobShadow(float size, engine::Transform* parent) {
    static std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>("Unlit/Transparent", "BlobShadow");
        m->SetMainTexture(engine::Texture2D::Load("Textures/Effects/shadow_blob"));
        m->SetMainColor({1.0f, 1.0f, 1.0f, 0.85f});
        m->state.cull = engine::CullMode::Off;
        return m;
    }();
    engine::GameObject* o = MeshObject("Shadow", engine::MeshPrimitives::Quad(size, size), material,
                                       {0.0f, 0.012f, 0.0f}, parent);
    o->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // the quad faces up
    return o;
}

Game4CharacterController* Character(const std::string& name, engine::Color shirt,
                                    engine::Transform* parent) {
    engine::GameObject* character = engine::CreateGameObject(name, parent);
    BlobShadow(1.15f, &character->transform);
    engine::GameObject* body = engine::CreateGameObject("Body", &character->transform);
    engine::GameObject* swivel = engine::CreateGameObject("Swivel", &body->transform);
    engine::GameObject* pose = engine::CreateGameObject("Pose", &swivel->transform);

    MeshObject("Torso", engine::Mesh::Load("Meshes/Game4/body"), Lit("Textures/Game4/shirt", shirt),
               {0.0f, 0.0f, 0.0f}, &pose->transform);
    auto shoes = Lit("", {0.30f, 0.24f, 0.32f});
    for (float x : {-0.14f, 0.14f})
        MeshObject(x < 0 ? "FootL" : "FootR", engine::MeshPrimitives::Sphere(0.11f, 12, 8), shoes,
                   {x, 0.04f, 0.06f}, &pose->transform)
            ->transform.localScale = {1.0f, 0.55f, 1.4f};

    engine::GameObject* head = engine::CreateGameObject("Head", &pose->transform);
    head->transform.localPosition = {0.0f, HEAD_HEIGHT, 0.0f};
    MeshObject("Skull", engine::MeshPrimitives::Sphere(HEAD_RADIUS, 24, 14), Lit("", SKIN),
               {0.0f, 0.0f, 0.0f}, &head->transform);
    // Hair: a darker cap over the back and top of the head.
    engine::Color hair = engine::Color::Lerp(shirt, {0.25f, 0.16f, 0.12f}, 0.7f);
    MeshObject("Hair", engine::MeshPrimitives::Sphere(HEAD_RADIUS * 1.06f, 24, 14), Lit("", hair),
               {0.0f, 0.07f, -0.06f}, &head->transform)
        ->transform.localScale = {1.0f, 0.8f, 0.95f};
    for (bool sad : {false, true}) {
        auto face = std::make_shared<engine::Material>(
            "Unlit/Transparent", sad ? "Textures/Game4/face_sad" : "Textures/Game4/face_happy");
        face->SetMainTexture(
            engine::Texture2D::Load(sad ? "Textures/Game4/face_sad" : "Textures/Game4/face_happy"));
        engine::GameObject* f =
            MeshObject(sad ? "FaceSad" : "FaceHappy", engine::MeshPrimitives::Quad(0.5f, 0.5f),
                       face, {0.0f, -0.02f, HEAD_RADIUS + 0.012f}, &head->transform);
        f->transform.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the quad faces -z
        if (sad) f->transform.localScale = glm::vec3(0.0f);
    }

    engine::Color sleeve = engine::Color::Lerp(shirt, engine::Color::White(), 0.25f);
    engine::GameObject* armR = Arm("ShoulderR", SHOULDER_R, sleeve, &pose->transform);
    Arm("ShoulderL", SHOULDER_L, sleeve, &pose->transform);
    engine::GameObject* hand = engine::CreateGameObject("HangerRoot", &armR->transform);
    hand->transform.localPosition = {0.0f, -ARM_LENGTH - HAND_REACH, 0.0f};
    // Held flat when the arm points forward.
    hand->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});

    auto* animator = character->AddComponent<engine::Animator>();
    animator->SetController(CharacterAnimations());
    auto* controller = character->AddComponent<Game4CharacterController>();
    controller->root = body;
    controller->hangerRoot = &hand->transform;
    controller->stateMachine = animator;
    controller->swivel = swivel;
    return controller;
}

Game4HangerObject* Hanger(engine::Transform* parent) {
    engine::GameObject* hanger = engine::CreateGameObject("Hanger", parent);
    engine::GameObject* model = engine::CreateGameObject("Model", &hanger->transform);
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Load("Meshes/Game4/hanger");
    auto plastic = Lit("", {1.0f, 0.36f, 0.62f});
    plastic->SetFloat("_Glossiness", 0.75f);
    auto metal = Lit("", {0.82f, 0.85f, 0.9f});
    metal->SetFloat("_Glossiness", 0.9f);
    renderer->sharedMaterials = {plastic, metal};

    auto* body = hanger->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;  // set free by a hit
    body->useGravity = true;
    // Heavy enough that the knock sends it tumbling a couple of units, in view.
    body->mass = 2.5f;
    body->drag = 0.3f;
    auto* trigger = hanger->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.3f;
    hanger->AddComponent<engine::SphereCollider>()->radius = 0.08f;  // the solid bumper

    auto* component = hanger->AddComponent<Game4HangerObject>();
    component->model = model;
    component->rbody = body;
    component->hitEffect = HitBurst(parent);
    engine::GameObject* shadow = BlobShadow(0.7f, parent);
    shadow->AddComponent<GroundShadow>()->target = &hanger->transform;
    return component;
}

engine::GameObject* Obstacle(ObstacleKind kind, glm::vec3 position, float yaw,
                             engine::Transform* parent) {
    engine::GameObject* o = nullptr;
    switch (kind) {
        case ObstacleKind::Barrel: {
            o = engine::CreateGameObject("Barrel", parent);
            engine::GameObject* model = engine::CreateGameObject("Model", &o->transform);
            auto* r = model->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Load("Meshes/Game4/barrel");
            r->sharedMaterials = {Lit("Textures/Game4/barrel", engine::Color::White()),
                                  Lit("Textures/Game4/barrel_lid", engine::Color::White())};
            model->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
            auto* shape = o->AddComponent<engine::CapsuleCollider>();
            shape->radius = 0.46f;
            shape->height = 1.3f;
            shape->center = {0.0f, 0.65f, 0.0f};
            o->AddComponent<Game4ObstacleBarrel>()->model = model;
            break;
        }
        case ObstacleKind::Crates: {
            o = engine::CreateGameObject("Crates", parent);
            auto wood = Lit("Textures/Game4/crate", engine::Color::White());
            MeshObject("Lower", engine::MeshPrimitives::Box(glm::vec3(0.8f)), wood,
                       {0.0f, 0.4f, 0.0f}, &o->transform);
            MeshObject("Upper", engine::MeshPrimitives::Box(glm::vec3(0.7f)), wood,
                       {0.04f, 1.15f, -0.02f}, &o->transform)
                ->transform.SetLocalEulerAngles({0.0f, 14.0f, 0.0f});
            auto* shape = o->AddComponent<engine::BoxCollider>();
            shape->size = {0.8f, 1.5f, 0.8f};
            shape->center = {0.0f, 0.75f, 0.0f};
            o->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
            break;
        }
        case ObstacleKind::Shrub: {
            o = engine::CreateGameObject("Shrub", parent);
            MeshObject("Pot", engine::Mesh::Load("Meshes/Game4/pot"),
                       Lit("Textures/Game4/pot", engine::Color::White()), {0.0f, 0.0f, 0.0f},
                       &o->transform);
            auto leaves = Lit("Textures/Game4/leaves", engine::Color::White());
            MeshObject("Crown", engine::MeshPrimitives::Sphere(0.48f, 20, 12), leaves,
                       {0.0f, 1.02f, 0.0f}, &o->transform);
            MeshObject("Tuft", engine::MeshPrimitives::Sphere(0.3f, 16, 10), leaves,
                       {0.12f, 1.42f, -0.05f}, &o->transform);
            auto* shape = o->AddComponent<engine::CapsuleCollider>();
            shape->radius = 0.45f;
            shape->height = 1.7f;
            shape->center = {0.0f, 0.85f, 0.0f};
            o->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
            break;
        }
    }
    BlobShadow(kind == ObstacleKind::Crates ? 1.7f : 1.5f, &o->transform);
    o->tag = std::string(engine::Tag::OBSTACLE);
    o->transform.localPosition = position;
    return o;
}

}  // namespace game4_props
