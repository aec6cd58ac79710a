#include "engine/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

float DynamicResolution::Cap(int w, int h) const {
    float cap = 1.0f;
    const double pixels = static_cast<double>(w) * h;
    if (settings_.maxPixels > 0 && pixels > settings_.maxPixels)
        cap = static_cast<float>(std::sqrt(settings_.maxPixels / pixels));
    return std::max(cap, settings_.minScale);
}

void DynamicResolution::Frame(double intervalMs, int w, int h) {
    if (!settings_.enabled) return;
    const float cap = Cap(w, h);
    if (riseAfter_ == 0) riseAfter_ = settings_.riseAfterFrames;
    scale_ = std::clamp(scale_, settings_.minScale, cap);

    recent_.push_back(intervalMs);
    while (static_cast<int>(recent_.size()) > settings_.slowWindow) recent_.pop_front();
    if (static_cast<int>(recent_.size()) == settings_.slowWindow) {
        std::vector<double> sorted(recent_.begin(), recent_.end());
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        if (sorted[sorted.size() / 2] > settings_.slowMs) {
            // Running long: a step down, and a fresh look at the new size.
            if (scale_ > settings_.minScale) {
                scale_ = std::max(settings_.minScale, scale_ * settings_.dropFactor);
                // A rise that had to be taken back: wait longer for the next.
                if (lastWasRise_)
                    riseAfter_ = std::min(riseAfter_ * 2, settings_.maxRiseAfterFrames);
            }
            lastWasRise_ = false;
            recent_.clear();
            onPace_ = 0;
            return;
        }
    }
    onPace_ = intervalMs <= settings_.onPaceMs ? onPace_ + 1 : 0;
    if (onPace_ >= riseAfter_ && scale_ < cap) {
        scale_ = std::min(cap, scale_ * settings_.riseFactor);
        lastWasRise_ = true;
        onPace_ = 0;
        recent_.clear();
    }
}

}  // namespace engine
