#pragma once
// Pulls UI rectangles in horizontally, clear of the side bars, while the
// side-strip mask is on. Acts once, before its first frame, on its own
// rectangle (IsSelfOnly, when the parent is a canvas) or on each direct
// child's (when its own object is a canvas). Stretched rectangles shrink by
// the bar width on both sides; edge-anchored ones move away from their edge;
// centred ones stay.
#include "engine/core/component.h"

class UnsafeAreaAnchor : public engine::Component {
  public:
    bool IsSelfOnly = false;
    // The inset applied, in this rectangle's canvas units: the bar width of
    // the mask, converted from the mask's canvas to this one.
    float padding = 0.0f;

    void Start() override;

  private:
    static void anchorReform(engine::GameObject* target, float size);
};
