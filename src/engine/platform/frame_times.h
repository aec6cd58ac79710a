#pragma once
// The CPU time of each frame the run loop runs (the world's step, drawing
// included, without the wait for the display), for `--frame-stats`.
//
//   engine::FrameTimes times;
//   engine::RunLoop(world, platform, frames, &times);
//   std::fprintf(stderr, "%s\n", times.Summary().c_str());
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
  public:
    // One frame's work in milliseconds. The first frame recorded (boot's
    // scene set-up) is kept apart and left out of the figures.
    void Add(double milliseconds);

    int Count() const { return static_cast<int>(times_.size()); }
    // The q-quantile (0..1, nearest rank) of the frames counted; 0 when none.
    double Quantile(double q) const;
    double Max() const;
    int CountOver(double milliseconds) const;
    // "frame-stats: frames N, p50 X ms, p99 Y ms, max Z ms, over-20ms K"
    std::string Summary() const;

  private:
    bool firstSeen_ = false;
    std::vector<double> times_;
};

}  // namespace engine
