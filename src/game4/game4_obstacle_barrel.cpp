#include "game4/game4_obstacle_barrel.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/time/time.h"

float Game4ObstacleBarrel::HeadingAwayFrom(glm::vec3 barrel, glm::vec3 from) {
    const glm::vec3 d = barrel - from;
    const glm::vec3 flat(d.x, 0.0f, d.z);
    if (glm::length(flat) < 1e-6f) return 0.0f;
    const float cosine =
        std::clamp(glm::dot(glm::normalize(flat), glm::vec3(0, 0, 1)), -1.0f, 1.0f);
    const float h = glm::degrees(std::acos(cosine));
    return d.x < 0.0f ? 360.0f - h : h;
}

void Game4ObstacleBarrel::Crash(engine::GameObject* hitObject) {
    if (isCrash || !hitObject) return;
    const float h = HeadingAwayFrom(transform().GetPosition(), hitObject->transform.GetPosition());
    transform().SetLocalEulerAngles({0.0f, h, 0.0f});
    if (model) model->transform.SetLocalEulerAngles({0.0f, -h, 0.0f});
    time = 0.0f;
    isCrash = true;
}

void Game4ObstacleBarrel::Update() {
    if (!isCrash) return;
    time = std::clamp(time + 1.5f * engine::Time::DeltaTime(), 0.0f, CRASH_TIME);
    const float progress = time / CRASH_TIME;
    const float x = std::sin(glm::radians(progress * 450.0f)) * (1.0f - progress) * 20.0f;
    const glm::vec3 e = transform().GetLocalEulerAngles();
    transform().SetLocalEulerAngles({x, e.y, e.z});
    if (time >= CRASH_TIME) isCrash = false;
}
