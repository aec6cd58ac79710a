#pragma once
// Sizes its element to the preferred size of the element's graphic (a label's
// text height, an image's picture size) along the chosen axes.
#include "engine/core/component.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override;
    // Engine use: adjusts the size before the element is laid out.
    void Fit(RectTransform& self, float parentWidth, float parentHeight);
};

}  // namespace engine
