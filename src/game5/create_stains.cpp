#include "game5/create_stains.h"

#include <glm/geometric.hpp>

#include "engine/paint/paint_canvas.h"
#include "engine/physics/physics.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"

namespace {
constexpr int MAX_ATTEMPTS = 50;
constexpr float SAME_VERTEX = 1e-10f;  // squared distance
}  // namespace

void CreateStains::SetStainsCanvas(engine::GameObject* clothObject, glm::vec2 stainCanvasSize) {
    if (!clothObject) return;
    auto* renderer = clothObject->GetComponent<engine::MeshRenderer>();
    auto* canvas = clothObject->GetComponent<engine::PaintCanvas>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!canvas || !material) return;
    const int w = static_cast<int>(stainCanvasSize.x);
    const int h = static_cast<int>(stainCanvasSize.y);
    if (w <= 0 || h <= 0) return;
    auto layer = std::make_shared<engine::RenderTexture>(w, h, 32);
    layer->name = material->name + "_Stains";
    layer->EditImage().Fill({255, 255, 255, 0});
    canvas->SetPaintMainTexture(material->name, layer);
}

engine::PaintBrush& CreateStains::BrushFor(size_t textureIndex) {
    // A brush keeps its picture at halving sizes; those are made once per shape.
    if (brushes.size() < stainsTextureList.size()) brushes.resize(stainsTextureList.size());
    auto& brush = brushes[textureIndex];
    if (!brush || brush->BrushTexture() != stainsTextureList[textureIndex])
        brush = std::make_unique<engine::PaintBrush>(stainsTextureList[textureIndex], 1.0f,
                                                     engine::Color::White());
    return *brush;
}

bool CreateStains::PaintStains(const glm::vec3& worldPos) {
    if (stainsTextureList.empty() || stainsColorList.empty()) return false;
    const int t = engine::Random::Range(0, static_cast<int>(stainsTextureList.size()));
    const int c = engine::Random::Range(0, static_cast<int>(stainsColorList.size()));
    const float scale = engine::Random::Range(stainsScaleMin, stainsScaleMax);
    engine::PaintBrush& brush = BrushFor(static_cast<size_t>(t));
    brush.SetScale(scale);
    brush.color = stainsColorList[static_cast<size_t>(c)];
    brush.colorBlend = engine::PaintBrush::ColorBlend::Normal;
    brush.rotateAngle = engine::Random::Range(stainsAngleMin, stainsAngleMax);

    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.gameObject) return false;
    auto* canvas = hit.gameObject->GetComponent<engine::PaintCanvas>();
    return canvas && canvas->Paint(brush, hit);
}

void CreateStains::GenerateStains(engine::GameObject* clothObject, glm::vec2 stainCanvasSize) {
    placed = 0;
    attempts = 0;
    SetStainsCanvas(clothObject, stainCanvasSize);
    auto* renderer = clothObject ? clothObject->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->mesh) return;
    std::vector<glm::vec3> candidates = renderer->mesh->vertices;
    if (stainsNum < 1) return;
    const float apart = stainsDistance;
    while (attempts < MAX_ATTEMPTS && !candidates.empty()) {
        const glm::vec3 v = candidates[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        const glm::vec3 p = clothObject->transform.TransformPoint(v);
        if (PaintStains(p)) {
            ++placed;
            // Survivors keep their order.
            std::erase_if(candidates,
                          [&](const glm::vec3& o) { return !(glm::distance(o, v) > apart); });
        } else {
            // Every copy of this vertex goes (seams share a position).
            std::erase_if(candidates, [&](const glm::vec3& o) {
                const glm::vec3 d = o - v;
                return glm::dot(d, d) < SAME_VERTEX;
            });
        }
        ++attempts;
        if (placed >= stainsNum) return;
    }
}
