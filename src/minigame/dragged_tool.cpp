#include "minigame/dragged_tool.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

namespace {

constexpr float RAD_TO_DEG = 57.2957795f;

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

// From `current` toward `target` along the shorter way, by fraction t.
float LerpAngle(float current, float target, float t) {
    float delta = Repeat360(target - current);
    if (delta > 180.0f) delta -= 360.0f;
    return current + delta * t;
}

}  // namespace

float DraggedTool::AngleY() const {
    if (!root) return 0.0f;
    return Repeat360(root->transform.GetEulerAngles().y);
}

glm::vec3 DraggedTool::GetMousePosition() const {
    const glm::vec2 p = engine::Input::MousePosition();  // the first touch on a phone
    return {p.x, p.y, 0.0f};
}

glm::vec3 DraggedTool::GetMouseWorldPosition(const glm::vec3& mousePos) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return glm::vec3(0.0f);
    return camera->ScreenToWorldPoint({mousePos.x, mousePos.y, 10.0f});
}

void DraggedTool::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        if (isDrag) return;  // a second press while dragging: nothing this frame
        mousePosition = GetMousePosition();
        isDrag = true;
        OnDragBegin();
    }
    if (engine::Input::GetMouseButton(0)) {
        if (!isDrag) return;
        Drag();
        OnDragHeld();
    }
    if (engine::Input::GetMouseButtonUp(0) && isDrag) {
        mousePosition = GetMousePosition();
        isDrag = false;
        OnDragEnd();
    }
}

void DraggedTool::Drag() {
    const glm::vec3 p = GetMousePosition();
    glm::vec3 d = GetMouseWorldPosition(p) - GetMouseWorldPosition(mousePosition);
    d.y = 0.0f;
    if (glm::dot(d, d) > 0.0f && root) {
        const float cosine =
            std::clamp(glm::dot(glm::normalize(d), glm::vec3(0, 0, 1)), -1.0f, 1.0f);
        const float a = std::acos(cosine) * RAD_TO_DEG;
        const float target = d.x < 0.0f ? 360.0f - a : a;
        const float t = std::min(engine::Time::DeltaTime() * 10.0f, 1.0f);
        const float yaw = LerpAngle(AngleY(), target, t);
        root->transform.localRotation = glm::angleAxis(yaw / RAD_TO_DEG, glm::vec3(0, 1, 0));
    }
    glm::vec3 q = transform().GetPosition() + d;
    if (dragArea) {
        const glm::vec3 a = dragArea->transform.GetPosition();
        const glm::vec3 s = dragArea->transform.localScale;
        q.x = std::clamp(q.x, a.x - s.x * 0.5f, a.x + s.x * 0.5f);
        q.z = std::clamp(q.z, a.z - s.y * 0.5f, a.z + s.y * 0.5f);
    }
    transform().SetPosition(q);
    mousePosition = p;
}

bool RaycastUnderTool(const DraggedTool* tool, engine::RaycastHit& hit) {
    if (tool)
        return engine::Physics::Raycast(tool->transform().GetPosition(), {0.0f, -1.0f, 0.0f}, hit);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    return engine::Physics::Raycast(ray.origin, ray.direction, hit);
}
