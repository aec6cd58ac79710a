/*
 * Target picks the first active viewpoint; Start jumps straight to it, and LateUpdate then closes
 * part of the remaining gap each frame.
 */
#include "game2/viewpoint_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/time/time.h"

engine::GameObject* ViewpointCamera::Target() const {
    for (engine::GameObject* v : viewpoints)
        if (v && v->ActiveSelf()) return v;
    return nullptr;
}

void ViewpointCamera::Start() {
    if (engine::GameObject* v = Target()) {
        transform().SetPosition(v->transform.GetPosition());
        transform().SetRotation(v->transform.GetRotation());
    }
}

void ViewpointCamera::LateUpdate() {
    engine::GameObject* v = Target();
    if (!v) return;
    // Exponential decay keeps the glide independent of frame rate: at rate 7, one 0.1 s frame
    // covers about 50 %, as do two of 0.05 s.
    const float t = 1.0f - std::exp(-followRate * engine::Time::DeltaTime());
    transform().SetPosition(glm::mix(transform().GetPosition(), v->transform.GetPosition(), t));
    transform().SetRotation(glm::slerp(transform().GetRotation(), v->transform.GetRotation(), t));
}
