#pragma once
// Keeps a camera's sideways view wide enough on narrow screens: the vertical
// field of view stays `baseFieldOfView` while that shows at least
// `minHalfWidthTan` (the tangent of half the horizontal angle) and widens
// just enough on a taller, narrower screen. A wide screen only gains width.
#include "engine/core/world.h"

class WidthFitCamera : public engine::Component {
  public:
    float baseFieldOfView = 60.0f;
    float minHalfWidthTan = 0.36f;

    // The vertical field of view for a screen of `aspect` (width / height).
    float FieldOfViewFor(float aspect) const;

    void Start() override;
    void LateUpdate() override;

  private:
    void Fit();
};
