#include "engine/platform/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/frame_parts.h"

namespace engine {

namespace {

// Nearest rank: the smallest value with at least q of the values at or below it.
double NearestRank(const std::vector<double>& values, double q) {
    if (values.empty()) return 0.0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

void FrameTimes::Add(double milliseconds, double cpuMilliseconds) {
    // WASHDAY_FRAME_LOG=1: every frame's figures on standard output too, among
    // the "scene <name>" lines, to tell which scene a slow frame was in.
    // Each line ends with the parts the frame spent its time in.
    static const bool log = [] {
        const char* v = std::getenv("WASHDAY_FRAME_LOG");
        const bool on = v && *v && *v != '0';
        if (on) FramePart::SetEnabled(true);
        return on;
    }();
    if (log) {
        std::printf("frame %.3f %.3f%s\n", milliseconds, cpuMilliseconds,
                    FramePart::TakeFrameParts().c_str());
        std::fflush(stdout);
    }
    if (!firstSeen_) {
        firstSeen_ = true;
        return;
    }
    times_.push_back(milliseconds);
    cpuTimes_.push_back(cpuMilliseconds < 0.0 ? milliseconds : cpuMilliseconds);
}

void FrameTimes::AddInterval(double milliseconds) {
    intervals_.push_back(milliseconds);
}

double FrameTimes::IntervalQuantile(double q) const {
    return NearestRank(intervals_, q);
}

double FrameTimes::IntervalMax() const {
    return Largest(intervals_);
}

double FrameTimes::Quantile(double q) const {
    return NearestRank(times_, q);
}

double FrameTimes::Max() const {
    return Largest(times_);
}

double FrameTimes::CpuQuantile(double q) const {
    return NearestRank(cpuTimes_, q);
}

double FrameTimes::CpuMax() const {
    return Largest(cpuTimes_);
}

int FrameTimes::CountOver(double milliseconds) const {
    return static_cast<int>(
        std::count_if(times_.begin(), times_.end(), [&](double t) { return t > milliseconds; }));
}

std::string FrameTimes::Summary() const {
    char line[200];
    std::snprintf(line, sizeof(line),
                  "frame-stats: frames %d, p50 %.2f ms, p99 %.2f ms, max %.2f ms, over-20ms %d, "
                  "cpu p50 %.2f ms, cpu max %.2f ms",
                  Count(), Quantile(0.5), Quantile(0.99), Max(), CountOver(20.0), CpuQuantile(0.5),
                  CpuMax());
    std::string out = line;
    if (!intervals_.empty()) {
        std::snprintf(line, sizeof(line), ", interval p50 %.2f ms, p99 %.2f ms, max %.2f ms",
                      IntervalQuantile(0.5), IntervalQuantile(0.99), IntervalMax());
        out += line;
    }
    return out;
}

}  // namespace engine
