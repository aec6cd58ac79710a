#pragma once
// Where a frame's main-thread CPU time went, by named part (a scene built,
// the records opened or written, pictures decoded or uploaded, draw states
// warmed ...), for the frame log (WASHDAY_FRAME_LOG=1): each frame's line
// lists the parts it spent time in. Costs one flag test when the log is off.
//
//   { engine::FramePart part("records save"); store.Save(...); }
//
// Counted on the thread that turned the parts on (the main thread); on
// other threads a part costs nothing. Parts may nest; each counts its own
// whole time.
#include <string>

namespace engine {

class FramePart {
  public:
    explicit FramePart(const char* name);
    ~FramePart();
    FramePart(const FramePart&) = delete;
    FramePart& operator=(const FramePart&) = delete;

    // Whether parts are being measured (the frame log is on), and turning it
    // on or off (tests; the platform reads WASHDAY_FRAME_LOG).
    static bool Enabled();
    static void SetEnabled(bool on);
    // " name 1.23" for each part the frame spent time in since the last call,
    // in the order each first ended, then forgets them.
    static std::string TakeFrameParts();

  private:
    const char* name_;
    double start_ = -1.0;
};

// The CPU time the calling thread has used so far, in milliseconds (the
// steady clock where the platform has no per-thread clock).
double ThreadCpuMilliseconds();

}  // namespace engine
