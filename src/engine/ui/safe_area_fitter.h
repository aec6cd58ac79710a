#pragma once
// Anchors its element to the screen's safe area (the part clear of notches
// and rounded corners, Screen::SafeArea). Put it on a full-screen child of a
// root canvas; on a screen without cut-outs it simply fills the canvas.
#include "engine/core/component.h"

namespace engine {

class RectTransform;

class SafeAreaFitter : public Component {
  public:
    void Awake() override;
    // Engine use: sets the anchors before the element is laid out.
    void Fit(RectTransform& self);
};

}  // namespace engine
