#pragma once
// Adapts the UI event system to the device: the drag threshold grows with
// the screen's pixel density (so a drag starts after the same finger travel
// on every phone), and only the first touch is reported.
#include "engine/core/component.h"
#include "engine/ui/event_system.h"

namespace app_system {

class InputEventAdapter : public engine::Component {
  public:
    engine::EventSystem* inputEvents = nullptr;
    int baseDpi = 240;
    float dpiDragScaleFactor = 7.0f;

    // Threshold = dpiDragScaleFactor × dpi / baseDpi pixels, rounded half to
    // even; a screen that reports no dpi (0) counts as baseDpi.
    void SetPixelDragThreshold(float screenDpi);

    void Awake() override;
};

}  // namespace app_system
