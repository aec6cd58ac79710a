#pragma once
// A soft round shadow on the lawn under a moving object (the hanger in
// flight), so its height and path read from above. It follows the target's
// x and z after everything has moved, and hides with it.
#include "engine/core/world.h"

class GroundShadow : public engine::Component {
  public:
    engine::Transform* target = nullptr;
    float groundHeight = 0.012f;  // just above the lawn

    void LateUpdate() override;
};
