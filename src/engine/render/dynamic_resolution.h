#pragma once
// The resolution the 3D scene is drawn at, against the screen's, so that a
// device keeps its frame rate: a cap on the scene's pixels, and a scale that
// drops when frames run long and rises again, a step at a time, when they
// have kept the display's pace for a while (after a rise that had to be
// taken back, the next waits twice as long). Never below `minScale`, which
// keeps half the screen's pixels.
//
//   DynamicResolution scale({.enabled = true});
//   scale.Frame(intervalMs, screenWidth, screenHeight);   // once a frame
//   int w = lround(screenWidth * scale.Scale());
#include <deque>

namespace engine {

struct DynamicResolutionSettings {
    bool enabled = false;
    // The scene's pixels at most (0: no cap); the cap gives way to minScale.
    double maxPixels = 0.0;
    // Of each side: half the screen's pixels at the least.
    float minScale = 0.70710678f;
    // A frame interval (ms) above this runs long; at or below `onPaceMs`
    // it kept the display's pace.
    double slowMs = 21.0;
    double onPaceMs = 17.5;
    int slowWindow = 8;  // frames whose median decides a drop
    float dropFactor = 0.8f;
    float riseFactor = 1.1f;
    int riseAfterFrames = 90;  // frames on pace before a rise
    int maxRiseAfterFrames = 1440;
};

class DynamicResolution {
  public:
    DynamicResolution() = default;
    explicit DynamicResolution(DynamicResolutionSettings settings) : settings_(settings) {}

    DynamicResolutionSettings& Settings() { return settings_; }
    // The scale of each side of the scene, in (0, 1].
    float Scale() const { return settings_.enabled ? scale_ : 1.0f; }
    // The largest scale the pixel cap allows for this screen.
    float Cap(int screenWidth, int screenHeight) const;
    // One frame's interval (from the last frame's start to this one's).
    void Frame(double intervalMs, int screenWidth, int screenHeight);

  private:
    DynamicResolutionSettings settings_;
    float scale_ = 1.0f;
    std::deque<double> recent_;
    int onPace_ = 0;
    int riseAfter_ = 0;  // 0: settings' riseAfterFrames
    bool lastWasRise_ = false;
};

}  // namespace engine
