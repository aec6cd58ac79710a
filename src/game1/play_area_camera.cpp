#include "game1/play_area_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

engine::Camera* PlayAreaCamera::Camera() const {
    return gameObject().GetComponent<engine::Camera>();
}

float PlayAreaCamera::UsableTop() const {
    const float height = static_cast<float>(engine::Screen::Height());
    float top = height;
    if (hudBottom) top = std::min(top, hudBottom->GetScreenRect().y);
    return top - hudGap * height;
}

void PlayAreaCamera::Frame() {
    engine::Camera* camera = Camera();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (!camera || width <= 0 || height <= 0) return;
    const float distance = -transform().GetPosition().z;  // to the play plane z = 0
    if (distance <= 0) return;

    // Fractions of the view height where the play area's bottom and top go.
    const float bottom = bottomGap;
    const float top = std::max(UsableTop() / height, bottom + 0.1f);
    const glm::vec2 size = playAreaMax - playAreaMin;
    // Half the visible height on the play plane: enough for the area's height
    // in the free band, and for its width at this screen's aspect.
    const float halfHeight =
        std::max(size.y / (2.0f * (top - bottom)), size.x * 0.5f * height / width);

    glm::vec3 p = transform().GetPosition();
    p.x = (playAreaMin.x + playAreaMax.x) * 0.5f;
    p.y = playAreaMin.y + halfHeight * (1.0f - 2.0f * bottom);
    transform().SetPosition(p);
    camera->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / distance));
}

void PlayAreaCamera::Start() {
    Frame();
}

void PlayAreaCamera::LateUpdate() {
    // The window may change shape at any time (a phone turned, a desktop window resized).
    Frame();
}
