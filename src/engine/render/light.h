#pragma once
// A directional light shining along its transform's +Z. Up to two lights take
// part; a scene without one gets a soft key light from the upper left.
#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Light : public Component {
  public:
    Color color = Color::White();
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
