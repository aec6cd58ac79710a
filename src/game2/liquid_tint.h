#pragma once
// Keeps its object's renderer in the colour of a liquid material (the mixed
// detergent in the measuring cup and in the washer's drawer).
#include <memory>

#include "engine/core/component.h"

namespace engine {
class Material;
}

class LiquidTint : public engine::Component {
  public:
    std::shared_ptr<engine::Material> source;
    float alpha = 0.92f;

    void LateUpdate() override;
};
