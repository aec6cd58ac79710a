#include "minigame/coverage_progress.h"

#include <algorithm>
#include <cmath>

namespace coverage_progress {

namespace {
constexpr float PRAISE_STEP = 0.2f;
constexpr float DONE = 0.99f;
}  // namespace

float FromPercent(float percent, float gain) {
    const float progress = std::clamp(percent * gain / 100.0f, 0.0f, 1.0f);
    return progress >= DONE ? 1.0f : progress;
}

bool PraiseDue(float progress, int shown) {
    const float line = static_cast<float>(shown + 1) * PRAISE_STEP;
    return progress >= line || std::abs(progress - line) <= 1e-6f * std::max(progress, line);
}

}  // namespace coverage_progress
