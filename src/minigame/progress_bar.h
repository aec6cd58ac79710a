#pragma once
// A bar whose fill is the horizontal scale of one object.
#include "engine/core/world.h"

class ProgressBar : public engine::Component {
  public:
    engine::GameObject* barObject = nullptr;

    float Current() const { return current; }
    void SetValue(float value);

  private:
    float current = 0.0f;
};
