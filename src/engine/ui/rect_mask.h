#pragma once
// Clips the drawing and the pointer hits of everything below it to its
// rectangle (the viewport of a scroll view).
#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
  public:
    void Awake() override;
};

}  // namespace engine
