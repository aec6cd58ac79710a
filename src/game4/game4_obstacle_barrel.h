#pragma once
// A barrel obstacle (its object is tagged "Obstacle"). A hit turns its rocking
// axis away from what hit it and rocks it through one and a quarter swings,
// fading from 20 degrees to upright; the model keeps its look meanwhile.
#include "engine/core/world.h"

class Game4ObstacleBarrel : public engine::Component {
  public:
    static constexpr float CRASH_TIME = 2.5f;  // units of `time`, 1.5 per second

    engine::GameObject* model = nullptr;  // the visible barrel, a child
    bool isCrash = false;
    float time = 0.0f;

    // Ignored while rocking.
    void Crash(engine::GameObject* hitObject);
    // The heading (degrees, 0 to 360) that turns +z away from `from`.
    static float HeadingAwayFrom(glm::vec3 barrel, glm::vec3 from);

    void Update() override;
};
