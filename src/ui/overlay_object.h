#pragma once
// The base of every overlay (fades, tap catchers, input blockers, the loading
// screen). With maskEnabled its rectangle swallows the touches meant for
// whatever lies behind it. DisplayOrder is its stacking key: higher is drawn
// above.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas_group.h"

class OverlayObject : public engine::Component {
  public:
    int DisplayOrder = 0;
    bool maskEnabled = true;
    engine::Ref<engine::CanvasGroup> nearestGroup;  // found at creation

    // Sets the stacking key; with isApply the overlay service re-sorts its canvas.
    void ChangeDisplayOrder(int displayOrder, bool isApply = true);

    void Awake() override;
};
