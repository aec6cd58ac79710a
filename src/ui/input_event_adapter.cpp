#include "ui/input_event_adapter.h"

#include <cfenv>
#include <cmath>

#include "engine/input/input.h"

namespace app_system {

void InputEventAdapter::SetPixelDragThreshold(float screenDpi) {
    if (!inputEvents || baseDpi <= 0) return;
    const float dpi = screenDpi == 0.0f ? static_cast<float>(baseDpi) : screenDpi;
    const float pixels = dpiDragScaleFactor * (dpi / static_cast<float>(baseDpi));
    // Halves go to the even neighbour (3.5 -> 4, 2.5 -> 2).
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    inputEvents->pixelDragThreshold = static_cast<int>(std::nearbyint(pixels));
    std::fesetround(previous);
}

void InputEventAdapter::Awake() {
    engine::Input::SetMultiTouchEnabled(false);
    SetPixelDragThreshold(engine::Screen::Dpi());
}

}  // namespace app_system
