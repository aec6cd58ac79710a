#include "debug/scaling_object.h"

#include <algorithm>

#include "engine/random/random.h"
#include "engine/time/time.h"

void ScalingObject::Update() {
    currentTime = std::min(currentTime + engine::Time::DeltaTime(), scaleTime);
    const float t = scaleTime > 0.0f ? currentTime / scaleTime : 1.0f;
    scale = glm::vec3(startScale + (targetScale - startScale) * t);
    transform().localScale = scale;
    if (currentTime >= scaleTime) {
        startScale = targetScale;
        targetScale = engine::Random::Range(minScale, maxScale);
        currentTime = 0.0f;
    }
}
