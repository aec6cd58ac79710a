#pragma once
// The time of each frame the run loop runs (the world's step, drawing
// included, without the wait for the display), for `--frame-stats`: the wall
// time of the step, which includes waiting for the GL driver's threads, and
// the main thread's own CPU time in it, which a busy machine does not inflate.
//
//   engine::FrameTimes times;
//   engine::RunLoop(world, platform, frames, &times);
//   std::fprintf(stderr, "%s\n", times.Summary().c_str());
#include <string>
#include <vector>

#include "engine/core/frame_parts.h"  // ThreadCpuMilliseconds

namespace engine {

class FrameTimes {
  public:
    // One frame's work in milliseconds: its wall time and the main thread's
    // CPU time in it (a negative CPU time: the same as the wall time). The
    // first frame recorded (boot's scene set-up) is kept apart and left out
    // of the figures.
    void Add(double milliseconds, double cpuMilliseconds = -1.0);
    // The time from one frame's start to the next one's (what a player sees:
    // in the browser, from one animation frame to the next).
    void AddInterval(double milliseconds);

    int Count() const { return static_cast<int>(times_.size()); }
    int IntervalCount() const { return static_cast<int>(intervals_.size()); }
    // The q-quantile (0..1, nearest rank) of the frames' wall times; 0 when none.
    double Quantile(double q) const;
    double Max() const;
    int CountOver(double milliseconds) const;
    // The same of the frames' main-thread CPU times.
    double CpuQuantile(double q) const;
    double CpuMax() const;
    double IntervalQuantile(double q) const;
    double IntervalMax() const;
    // "frame-stats: frames N, p50 X ms, p99 Y ms, max Z ms, over-20ms K,
    //  cpu p50 A ms, cpu max B ms", then, when intervals were recorded,
    //  ", interval p50 P ms, p99 Q ms, max R ms"
    std::string Summary() const;

  private:
    bool firstSeen_ = false;
    std::vector<double> times_;
    std::vector<double> cpuTimes_;
    std::vector<double> intervals_;
};

}  // namespace engine
