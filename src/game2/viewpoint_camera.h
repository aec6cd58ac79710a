#pragma once
// Moves its camera to the first active viewpoint of its list, gliding
// there over a short moment (the wash switches viewpoints off one by one).
#include <vector>

#include "engine/core/component.h"

class ViewpointCamera : public engine::Component {
  public:
    std::vector<engine::GameObject*> viewpoints;
    float followRate = 7.0f;  // how quickly the camera closes in, per second

    void Start() override;
    void LateUpdate() override;

  private:
    engine::GameObject* Target() const;
};
