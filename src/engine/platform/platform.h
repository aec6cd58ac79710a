#pragma once
// A platform back-end runs the world's frames: the headless one at fixed 1/60 s
// steps with no window, no GPU and no audio device; the SDL one in a window.
#include <chrono>
#include <functional>
#include <string>

namespace engine {

class FrameTimes;
class World;

class Platform {
  public:
    virtual ~Platform() = default;
    // Opens what the back-end needs; false when that fails (the reason is logged).
    virtual bool Init(World& world) = 0;
    // Moves window and pointer events into world.input / world.screen.
    // Returns false once the player has closed the game.
    virtual bool PumpEvents(World& world) = 0;
    // True while the game is in the background (focus lost, minimised): the
    // loop then runs no frames, so time, sequences and sound stand still.
    virtual bool IsPaused() const { return false; }
    // Waits as needed to keep to the target frame rate and returns the
    // duration of the frame about to run, in seconds.
    virtual double NextFrameDelta(World& world) = 0;
    // When > 0, every frame is this many seconds of game time whatever the
    // clock says (the headless build, the built-in player in a page).
    virtual double FixedStep() const { return 0.0; }
    // Shows the frame just rendered.
    virtual void Present(World& world) {}
    // Writes the last rendered frame as a PNG; false when there is nothing to write.
    virtual bool SaveScreenshot(World& world, const std::string& path) { return false; }
    virtual bool IsHeadless() const = 0;
};

class HeadlessPlatform : public Platform {
  public:
    bool Init(World& world) override;
    bool PumpEvents(World& world) override { return true; }
    double NextFrameDelta(World& world) override { return 1.0 / 60.0; }
    double FixedStep() const override { return 1.0 / 60.0; }
    bool IsHeadless() const override { return true; }
};

// One pass of the game loop: the platform's events, the pause check, then (when
// not paused) the world's step and the frame shown. The desktop loop and the
// browser's animation-frame callback both run it, so the two builds step the
// world the same way.
class FrameLoop {
  public:
    enum class Status {
        Ran,      // a frame ran
        Paused,   // in the background: no frame, no time
        Finished  // the platform quit, the world asked to quit or maxFrames ran
    };
    // With maxFrames > 0 the loop finishes after that many frames. With times,
    // each frame's CPU work (the world's step, drawing included, not the wait
    // for the display) is recorded there.
    FrameLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times = nullptr);
    // With draw false the frame is stepped but neither drawn nor shown.
    Status RunFrame(bool draw = true);
    int Frames() const { return frames_; }

  private:
    World& world_;
    Platform& platform_;
    int maxFrames_;
    FrameTimes* times_;
    int frames_ = 0;
    bool intervalStarted_ = false;
    std::chrono::steady_clock::time_point lastStart_;
};

// Runs frames until the loop finishes; returns the number of frames run. While
// paused it sleeps between looks at the platform (no busy wait).
int RunLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times = nullptr);

// The game's main loop: runs the frames, then `finish` (the exit code is its
// result). On the desktop this returns when the loop is over. In the browser
// the page's animation frames drive the loop and this returns 0 at once: the
// world and the platform must then outlive the call, so the caller hands
// them over inside `finish`, which the loop keeps after the last frame, so that
// the page goes on showing it.
int RunMainLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times,
                std::function<int()> finish);

}  // namespace engine
