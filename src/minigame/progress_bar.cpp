#include "minigame/progress_bar.h"

#include <algorithm>

void ProgressBar::SetValue(float value) {
    current = std::clamp(value, 0.0f, 1.0f);
    if (barObject) barObject->transform.localScale.x = current;
}
