#include "minigame/scene_props.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace scene_props {

std::shared_ptr<engine::Material> Textured(const std::string& shader, const std::string& texture,
                                           const std::string& name) {
    auto m = std::make_shared<engine::Material>(shader, name);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    return m;
}

engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, glm::vec3 position,
                               engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.localPosition = position;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return o;
}

std::shared_ptr<engine::Mesh> WithoutHidden(const engine::Mesh& mesh,
                                            const std::function<bool(glm::vec3)>& hidden) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<uint32_t>& all = mesh.GetTriangles(s);
        std::vector<uint32_t> kept;
        kept.reserve(all.size());
        for (size_t i = 0; i + 2 < all.size(); i += 3) {
            if (hidden(mesh.vertices[all[i]]) && hidden(mesh.vertices[all[i + 1]]) &&
                hidden(mesh.vertices[all[i + 2]]))
                continue;
            kept.insert(kept.end(), {all[i], all[i + 1], all[i + 2]});
        }
        out->SetTriangles(std::move(kept), s);
    }
    return out;
}

engine::GameObject* TopDownCamera(const engine::Color& background) {
    engine::GameObject* o = engine::CreateGameObject("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = {0.0f, 7.4f, -3.0f};
    o->transform.SetEulerAngles({72.0f, 0.0f, 0.0f});
    auto* camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = background;
    return o;
}

engine::GameObject* Sun(glm::vec3 euler, float intensity) {
    engine::GameObject* o = engine::CreateGameObject("Sun");
    o->transform.SetEulerAngles(euler);
    o->AddComponent<engine::Light>()->intensity = intensity;
    return o;
}

engine::CollisionMesh CollisionOf(const engine::Mesh& mesh) {
    engine::CollisionMesh c;
    c.positions = mesh.vertices;
    c.indices = mesh.GetTriangles(0);
    c.uvs = mesh.uv;
    return c;
}

std::shared_ptr<engine::AnimatorController> RockWhileMoving(const std::string& path,
                                                            const std::string& parameter,
                                                            glm::vec3 a, float period) {
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.2f, false);
    idle->AddCurve(path, engine::CurveProperty::LocalEulerAngles, {{0.0f, glm::vec3(0.0f)}});
    auto move = std::make_shared<engine::AnimationClip>("Move", period, true);
    move->AddCurve(path, engine::CurveProperty::LocalEulerAngles,
                   {{0.0f, glm::vec3(0.0f)},
                    {period * 0.25f, a},
                    {period * 0.75f, -a},
                    {period, glm::vec3(0.0f)}});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool(parameter);
    c->AddState("Idle", idle);
    c->AddState("Move", move);
    c->AddTransition("Idle", "Move", {{parameter, true}});
    c->AddTransition("Move", "Idle", {{parameter, false}});
    return c;
}

}  // namespace scene_props
