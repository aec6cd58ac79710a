#include "engine/platform/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameTimes::Add(double milliseconds) {
    if (!firstSeen_) {
        firstSeen_ = true;
        return;
    }
    times_.push_back(milliseconds);
}

double FrameTimes::Quantile(double q) const {
    if (times_.empty()) return 0.0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least q of the frames at or below it.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::Max() const {
    return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end());
}

int FrameTimes::CountOver(double milliseconds) const {
    return static_cast<int>(
        std::count_if(times_.begin(), times_.end(), [&](double t) { return t > milliseconds; }));
}

std::string FrameTimes::Summary() const {
    char line[160];
    std::snprintf(line, sizeof(line),
                  "frame-stats: frames %d, p50 %.2f ms, p99 %.2f ms, max %.2f ms, over-20ms %d",
                  Count(), Quantile(0.5), Quantile(0.99), Max(), CountOver(20.0));
    return line;
}

}  // namespace engine
