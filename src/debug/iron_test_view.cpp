#include "debug/iron_test_view.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

void IronTestView::Start() {
    if (!renderer || !renderer->mesh) return;
    // The cloth gets its own copy: the sandbox bends it.
    renderer->mesh = std::make_shared<engine::Mesh>(*renderer->mesh);
    vertices = renderer->mesh->vertices;
    for (size_t k = 0; k < vertices.size(); ++k) {
        int found = -1;
        for (size_t i = 0; i < originalVertices.size() && found < 0; ++i) {
            const glm::vec3 d = originalVertices[i] - vertices[k];
            if (glm::dot(d, d) < 1e-10f) found = static_cast<int>(i);
        }
        if (found < 0) {
            found = static_cast<int>(originalVertices.size());
            originalVertices.push_back(vertices[k]);
            currentVertices.push_back(vertices[k]);
        }
        correspondenceTable[static_cast<int>(k)] = found;
    }
}

void IronTestView::WriteMesh() {
    if (!renderer || !renderer->mesh) return;
    engine::Mesh& mesh = *renderer->mesh;
    for (const auto& [k, i] : correspondenceTable)
        mesh.vertices[static_cast<size_t>(k)] = currentVertices[static_cast<size_t>(i)];
    vertices = mesh.vertices;
    mesh.RecalculateNormals();
    mesh.MarkModified();
}

void IronTestView::OnClickShapeChangeButton() {
    for (size_t i = 0; i < currentVertices.size(); ++i) {
        if (currentVertices[i].z > 0.0f) continue;
        const glm::vec3& o = originalVertices[i];
        currentVertices[i] = {o.x, o.y, o.z * engine::Random::Range(0.1f, 2.0f)};
    }
    WriteMesh();
}

void IronTestView::Update() {
    if (engine::Input::GetMouseButtonDown(0) && !isDragging) isDragging = true;
    if (isDragging && engine::Input::GetMouseButton(0)) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        const glm::vec2 p = engine::Input::MousePosition();
        mousePos = camera->ScreenToWorldPoint({p.x, p.y, 10.0f});
        if (dragIronPosition) mousePos.z = dragIronPosition->transform.GetPosition().z;
        const glm::vec3 origin = renderer ? renderer->transform().GetPosition() : glm::vec3(0.0f);
        const glm::vec3 scale = meshFilter ? meshFilter->transform.localScale : glm::vec3(1.0f);
        for (size_t i = 0; i < currentVertices.size(); ++i) {
            if (currentVertices[i].z > 0.0f) continue;
            const glm::vec3 world = origin + currentVertices[i] * scale;
            if (std::abs(world.x - mousePos.x) <= IRON_REACH &&
                std::abs(world.y - mousePos.y) <= IRON_REACH)
                currentVertices[i] = originalVertices[i];
        }
        WriteMesh();
        if (ironObject) ironObject->transform.SetPosition(mousePos);
    }
    if (engine::Input::GetMouseButtonUp(0) && isDragging) {
        isDragging = false;
        if (ironObject && normalIronPosition) {
            glm::vec3 at = ironObject->transform.GetPosition();
            at.z = normalIronPosition->transform.GetPosition().z;
            ironObject->transform.SetPosition(at);
        }
    }
}
