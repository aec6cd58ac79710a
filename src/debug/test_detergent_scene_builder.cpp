// Scene "TestDetergent": a spout over a glass bowl. Hold anywhere to pour the
// current detergent; let go and the next one is up. The bowl fills with one
// particle per poured one, in the mix of what went in.
#include <fmt/format.h>

#include "debug/debug_ui.h"
#include "debug/detergent_sandbox.h"
#include "engine/render/fluid_emitter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr float BOWL_RADIUS = 1.6f;
constexpr float BOWL_FLOOR = 0.1f;

engine::FluidEmitter* Emitter(const std::string& name, glm::vec3 at,
                              std::shared_ptr<engine::Material> material) {
    engine::GameObject* o = engine::CreateGameObject(name);
    o->transform.localPosition = at;
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return o->AddComponent<engine::FluidEmitter>();
}

DetergentColor* Counter(const std::string& name, engine::FluidEmitter* emitter, engine::Color color,
                        engine::Transform* parent) {
    auto* c = engine::CreateGameObject(name, parent)->AddComponent<DetergentColor>();
    c->emitter = emitter;
    c->color = color;
    return c;
}

}  // namespace

void BuildTestDetergentScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 3.4f, -10.5f}, {14.0f, 0.0f, 0.0f}, {0.22f, 0.27f, 0.36f, 1.0f});
    debug_ui::MeshObject("Table", engine::MeshPrimitives::Plane(14, 10, 1, 1),
                         debug_ui::PlainMaterial({0.55f, 0.45f, 0.38f, 1.0f}), {0, -0.01f, 0});
    debug_ui::MeshObject("BowlBase", engine::MeshPrimitives::Cylinder(BOWL_RADIUS + 0.1f, 0.1f, 40),
                         debug_ui::PlainMaterial({0.8f, 0.85f, 0.9f, 1.0f}), {0, 0.05f, 0});
    auto glass = std::make_shared<engine::Material>("Unlit/Transparent", "glass");
    glass->SetMainColor({0.75f, 0.9f, 1.0f, 0.22f});
    debug_ui::MeshObject("BowlWall", engine::MeshPrimitives::Cylinder(BOWL_RADIUS + 0.1f, 1.6f, 40),
                         glass, {0, 0.8f, 0});
    debug_ui::MeshObject("Spout", engine::MeshPrimitives::Cylinder(0.18f, 0.6f, 16),
                         debug_ui::PlainMaterial({0.3f, 0.32f, 0.38f, 1.0f}), {0, 3.55f, 0});

    auto pourMaterial = debug_ui::PlainMaterial(engine::Color::White());
    engine::FluidEmitter* pourEmitter = Emitter("PourEmitter", {0, 3.2f, 0}, pourMaterial);
    pourEmitter->particleRadius = 0.07f;
    pourEmitter->spread = 0.05f;
    pourEmitter->killHeight = 0.6f;  // the stream joins the bowl's liquid there
    pourEmitter->maxParticles = 400;

    auto bowlMaterial = debug_ui::PlainMaterial({0, 0, 0, 1});
    engine::FluidEmitter* bowlEmitter = Emitter("BowlEmitter", {0, 0.4f, 0}, bowlMaterial);
    bowlEmitter->direction = {0, 1, 0};
    bowlEmitter->spread = 0.6f;
    bowlEmitter->particleRadius = 0.1f;
    bowlEmitter->containerRadius = BOWL_RADIUS;
    bowlEmitter->containerFloor = BOWL_FLOOR;
    bowlEmitter->maxParticles = 1500;

    engine::GameObject* managerObject = engine::CreateGameObject("DetergentTestManager");
    auto* manager = managerObject->AddComponent<DetergentTestManager>();
    manager->soupColorList = {
        Counter("Red", pourEmitter, {1.0f, 0.15f, 0.2f, 1.0f}, &managerObject->transform),
        Counter("Yellow", pourEmitter, {1.0f, 0.85f, 0.1f, 1.0f}, &managerObject->transform),
        Counter("Blue", pourEmitter, {0.15f, 0.4f, 1.0f, 1.0f}, &managerObject->transform),
    };
    manager->bowlSoupColor = Counter("Bowl", bowlEmitter, {0, 0, 0, 1}, &managerObject->transform);

    auto* pour = pourEmitter->gameObject().AddComponent<DetergentPour>();
    pour->emitter = pourEmitter;
    pour->soupMaterial = pourMaterial;
    auto* cage = bowlEmitter->gameObject().AddComponent<DetergentCage>();
    cage->emitter = bowlEmitter;
    cage->soupColor = manager->bowlSoupColor;
    cage->soupMaterial = bowlMaterial;
    manager->detergentPour = pour;
    manager->detergentCage = cage;

    engine::GameObject* canvas = debug_ui::SandboxCanvas(
        "DETERGENT SANDBOX", "Hold to pour; let go to switch to the next detergent");
    debug_ui::Readout(canvas, 260, [manager, pour] {
        const DetergentColor* now =
            manager->soupColorList[static_cast<size_t>(manager->nowSoupIndex)];
        return fmt::format("{} {} / {} (amount {:.2f})", now->gameObject().name, now->particleCount,
                           pour->maxParticle, pour->Amount());
    });
    debug_ui::Readout(canvas, 170, [manager] {
        std::string parts;
        for (const DetergentColor* c : manager->soupColorList)
            parts += fmt::format("{} {}  ", c->gameObject().name.substr(0, 1), c->particleCount);
        return parts + fmt::format("| bowl {}", manager->bowlSoupColor->particleCount);
    });
}
