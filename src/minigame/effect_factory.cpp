#include "minigame/effect_factory.h"

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"

namespace effect_factory {

namespace {
engine::ParticleSystem* Make(const std::string& name, glm::vec3 position, engine::Transform* parent,
                             const std::string& texture) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.SetPosition(position);
    engine::ParticleSystem* ps = engine::ParticleSystem::AddTo(*o);
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    auto material = std::make_shared<engine::Material>("Particles/Alpha", name);
    material->SetMainTexture(engine::Texture2D::Load(texture));
    o->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(material);
    return ps;
}
}  // namespace

engine::GameObject* EmojiBurst(const std::string& name, glm::vec3 position,
                               engine::Transform* parent, int count, float size) {
    engine::ParticleSystem* ps = Make(name, position, parent, "Textures/Emoji/good_grin");
    ps->duration = 1.0f;
    ps->startLifetime = {1.2f, 1.6f};
    ps->startSpeed = {3.0f, 5.0f};
    ps->startSize = {0.8f * size, 1.2f * size};
    ps->startRotation = {-25.0f, 25.0f};
    ps->gravityModifier = 0.45f;
    ps->bursts = {engine::ParticleBurst{0.0f, count, count, 1, 0.1f, 1.0f}};
    ps->shape.type = engine::ParticleShapeType::Cone;
    ps->shape.angle = 35.0f;
    ps->shape.radius = 0.2f;
    ps->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
    ps->sizeOverLifetime.keys = {{0.0f, 0.3f}, {0.15f, 1.1f}, {0.3f, 1.0f}, {1.0f, 0.8f}};
    ps->colorOverLifetime.alphaKeys = {{0.0f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
    return &ps->gameObject();
}

engine::GameObject* Confetti(const std::string& name, glm::vec3 position,
                             engine::Transform* parent) {
    engine::ParticleSystem* ps = Make(name, position, parent, "Textures/Effects/confetti_rect");
    ps->duration = 2.0f;
    ps->startLifetime = {2.2f, 3.0f};
    ps->startSpeed = {0.5f, 2.0f};
    ps->startSize = {0.18f, 0.32f};
    ps->startRotation = {0.0f, 360.0f};
    ps->angularVelocity = {-360.0f, 360.0f};
    ps->gravityModifier = 0.12f;
    ps->drag = 0.6f;
    ps->wobble = 0.3f;
    ps->wobbleFrequency = 1.5f;
    ps->startColorChoices = {{1.0f, 0.42f, 0.45f},
                             {1.0f, 0.80f, 0.25f},
                             {0.35f, 0.75f, 1.0f},
                             {0.45f, 0.88f, 0.55f},
                             {0.80f, 0.55f, 1.0f}};
    ps->bursts = {engine::ParticleBurst{0.0f, 90, 90, 1, 0.1f, 1.0f},
                  engine::ParticleBurst{0.4f, 50, 50, 1, 0.1f, 1.0f}};
    ps->shape.type = engine::ParticleShapeType::Box;
    ps->shape.boxSize = {7.0f, 0.5f, 1.0f};
    ps->colorOverLifetime.alphaKeys = {{0.0f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}};
    ps->maxParticles = 400;
    return &ps->gameObject();
}

engine::GameObject* BalloonPuff(const std::string& name, glm::vec3 position,
                                engine::Transform* parent) {
    engine::ParticleSystem* ps = Make(name, position, parent, "Textures/Effects/balloon");
    ps->duration = 1.0f;
    ps->startLifetime = {1.0f, 1.4f};
    ps->startSpeed = {1.5f, 2.5f};
    ps->startSize = {0.35f, 0.5f};
    ps->gravityModifier = -0.15f;
    ps->wobble = 0.25f;
    ps->wobbleFrequency = 2.0f;
    ps->startColorChoices = {
        {1.0f, 0.45f, 0.5f}, {1.0f, 0.85f, 0.3f}, {0.4f, 0.75f, 1.0f}, {0.5f, 0.9f, 0.6f}};
    ps->bursts = {engine::ParticleBurst{0.0f, 5, 5, 1, 0.1f, 1.0f}};
    ps->shape.type = engine::ParticleShapeType::Cone;
    ps->shape.angle = 40.0f;
    ps->shape.radius = 0.3f;
    ps->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    ps->colorOverLifetime.alphaKeys = {{0.0f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}};
    return &ps->gameObject();
}

}  // namespace effect_factory
