#pragma once
// An object that keeps growing and shrinking: over `scaleTime` seconds it
// scales evenly from `startScale` to `targetScale`, then picks a new random
// target in [minScale, maxScale] and goes on from there.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

class ScalingObject : public engine::Component {
  public:
    float minScale = 0.5f;
    float maxScale = 1.5f;
    float scaleTime = 1.0f;
    float startScale = 1.0f;
    float targetScale = 0.0f;
    float currentTime = 0.0f;
    glm::vec3 scale{0.0f};

    void Update() override;
};
