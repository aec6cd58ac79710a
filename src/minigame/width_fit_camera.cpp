#include "minigame/width_fit_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/input/input.h"
#include "engine/render/camera.h"

float WidthFitCamera::FieldOfViewFor(float aspect) const {
    if (aspect <= 0.0f) return baseFieldOfView;
    const float needed = glm::degrees(2.0f * std::atan(minHalfWidthTan / aspect));
    return std::max(baseFieldOfView, needed);
}

void WidthFitCamera::Fit() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (!camera || width <= 0.0f || height <= 0.0f) return;
    camera->fieldOfView = FieldOfViewFor(width / height);
}

void WidthFitCamera::Start() {
    Fit();
}

void WidthFitCamera::LateUpdate() {
    // The window may change shape at any time (a phone turned, a window resized).
    Fit();
}
