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
#include "game4/ground_shadow.h"

namespace game4_props {

namespace {

// --- The character rig, in body space (+z forward, feet at y = 0).
constexpr glm::vec3 SHOULDER_R{0.30f, 0.72f, 0.0f};
constexpr glm::vec3 SHOULDER_L{-0.30f, 0.72f, 0.0f};
constexpr float ARM_LENGTH = 0.42f;
constexpr float HAND_REACH = 0.02f;  // the hanger node beyond the shoulder-to-hand line
constexpr float HEAD_HEIGHT = 1.14f;
constexpr float HEAD_RADIUS = 0.27f;
// Arm swings (degrees about the shoulder's x axis; negative raises it forward).
constexpr float ARM_HOLD = -45.0f;
constexpr float ARM_RELEASE = -95.0f;

const engine::Color SKIN{1.0f, 0.84f, 0.70f};

// One pose of every animated part of the rig. Each clip keys all of them, so
// a state never inherits a leftover pose from the one before.
struct RigPose {
    glm::vec3 offset{0.0f};  // the whole figure (hops, sinks)
    float twist = 0.0f;      // turn about y (winding up)
    float lean = 0.0f;       // forward lean about x
    glm::vec3 squash{1.0f};
    float armR = ARM_HOLD, armL = -15.0f;  // forward swing
    float spreadR = 8.0f, spreadL = 8.0f;  // outward swing
    float nod = 0.0f;                      // head tilt, down is positive
    bool sad = false;
};

const RigPose REST{};

// The end of the throw: the hanger leaves the hand here.
RigPose ReleasePose() {
    RigPose p = REST;
    p.armR = ARM_RELEASE;
    p.lean = 8.0f;
    p.armL = 15.0f;
    return p;
}

// A quarter into the catch, where the catch starts: the hanger arrives here.
RigPose GrabPose() {
    RigPose p = REST;
    p.armR = ARM_RELEASE;
    p.armL = -90.0f;
    p.spreadR = p.spreadL = 4.0f;
    p.offset.y = 0.05f;
    p.lean = 6.0f;
    return p;
}

// Where the right hand's hanger node is in body space in `pose`.
glm::vec3 HandPoint(const RigPose& pose) {
    const glm::vec3 hand(0.0f, -ARM_LENGTH - HAND_REACH, 0.0f);
    const glm::vec3 atShoulder =
        SHOULDER_R + engine::EulerToQuat({pose.armR, 0.0f, pose.spreadR}) * hand;
    return pose.offset +
           engine::EulerToQuat({pose.lean, pose.twist, 0.0f}) * (pose.squash * atShoulder);
}

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, bool loop,
                                            const std::vector<std::pair<float, RigPose>>& keys) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    auto track = [&](const char* path, engine::CurveProperty property, auto value) {
        std::vector<engine::Vector3Key> k;
        for (const auto& [t, pose] : keys) k.emplace_back(t, value(pose));
        clip->AddCurve(path, property, k);
    };
    using P = engine::CurveProperty;
    track("Body/Swivel/Pose", P::LocalPosition, [](const RigPose& p) { return p.offset; });
    track("Body/Swivel/Pose", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.lean, p.twist, 0.0f); });
    track("Body/Swivel/Pose", P::LocalScale, [](const RigPose& p) { return p.squash; });
    track("Body/Swivel/Pose/ShoulderR", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.armR, 0.0f, p.spreadR); });
    track("Body/Swivel/Pose/ShoulderL", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.armL, 0.0f, -p.spreadL); });
    track("Body/Swivel/Pose/Head", P::LocalEulerAngles,
          [](const RigPose& p) { return glm::vec3(p.nod, 0.0f, 0.0f); });
    track("Body/Swivel/Pose/Head/FaceHappy", P::LocalScale,
          [](const RigPose& p) { return glm::vec3(p.sad ? 0.0f : 1.0f); });
    track("Body/Swivel/Pose/Head/FaceSad", P::LocalScale,
          [](const RigPose& p) { return glm::vec3(p.sad ? 1.0f : 0.0f); });
    return clip;
}

std::shared_ptr<engine::AnimatorController> CharacterAnimations() {
    static std::shared_ptr<engine::AnimatorController> shared = [] {
        RigPose bob = REST;
        bob.offset.y = 0.03f;
        bob.squash = {1.02f, 0.98f, 1.02f};
        bob.nod = -4.0f;

        // Throw: wind up with the arm back and the body turned, then whip it forward.
        RigPose windUp = REST;
        windUp.armR = 80.0f;
        windUp.twist = 32.0f;
        windUp.lean = -8.0f;
        windUp.armL = -50.0f;
        windUp.squash = {1.04f, 0.96f, 1.04f};
        RigPose whip = REST;
        whip.armR = ARM_RELEASE - 10.0f;
        whip.twist = -22.0f;
        whip.lean = 12.0f;
        whip.armL = 20.0f;
        const RigPose release = ReleasePose();

        // Catch: arms up and out toward the hanger, hands together where it
        // arrives, then pulled in with a little squash.
        RigPose reach = REST;
        reach.armR = reach.armL = -150.0f;
        reach.spreadR = reach.spreadL = 18.0f;
        reach.offset.y = 0.08f;
        const RigPose grab = GrabPose();
        RigPose hug = REST;
        hug.armR = hug.armL = -70.0f;
        hug.squash = {1.1f, 0.88f, 1.1f};
        hug.lean = -4.0f;

        RigPose cheerLow = REST;
        cheerLow.armR = cheerLow.armL = -165.0f;
        cheerLow.spreadR = cheerLow.spreadL = 25.0f;
        cheerLow.squash = {1.06f, 0.94f, 1.06f};
        RigPose cheerHigh = cheerLow;
        cheerHigh.offset.y = 0.35f;
        cheerHigh.spreadR = cheerHigh.spreadL = 42.0f;
        cheerHigh.squash = {0.95f, 1.08f, 0.95f};
        cheerHigh.nod = -10.0f;

        RigPose slump = REST;
        slump.sad = true;
        slump.offset.y = -0.05f;
        slump.squash = {1.06f, 0.9f, 1.06f};
        slump.armR = slump.armL = 12.0f;
        slump.spreadR = slump.spreadL = 4.0f;
        slump.nod = 24.0f;
        slump.lean = 10.0f;
        RigPose shock = REST;
        shock.sad = true;
        shock.armR = shock.armL = -120.0f;
        shock.spreadR = shock.spreadL = 35.0f;
        shock.offset.y = 0.06f;

        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Wait", Clip("Wait", 1.2f, true, {{0.0f, REST}, {0.6f, bob}, {1.2f, REST}}));
        c->AddState("Throw", Clip("Throw", 0.42f, false,
                                  {{0.0f, REST}, {0.2f, windUp}, {0.34f, whip}, {0.42f, release}}));
        c->AddState("ThrowEnd", Clip("ThrowEnd", 0.4f, false, {{0.0f, release}, {0.4f, REST}}));
        c->AddState("Catch", Clip("Catch", 0.6f, false,
                                  {{0.0f, reach}, {0.15f, grab}, {0.34f, hug}, {0.6f, REST}}));
        c->AddState("Win", Clip("Win", 0.6f, true,
                                {{0.0f, cheerLow}, {0.3f, cheerHigh}, {0.6f, cheerLow}}));
        c->AddState("Lose", Clip("Lose", 0.9f, false,
                                 {{0.0f, REST}, {0.15f, shock}, {0.55f, slump}, {0.9f, slump}}));
        c->AddExitTransition("ThrowEnd", "Wait");
        return c;
    }();
    return shared;
}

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

glm::vec3 ThrowReleasePoint() {
    return HandPoint(ReleasePose());
}

glm::vec3 CatchPoint() {
    return HandPoint(GrabPose());
}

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
