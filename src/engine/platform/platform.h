#pragma once
// A platform back-end runs the world's frames: the headless one at fixed 1/60 s
// steps with no window, no GPU and no audio device; the SDL one in a window.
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
    bool IsHeadless() const override { return true; }
};

// Runs frames until the platform quits, the world asks to quit or `maxFrames`
// frames have run (when > 0). Returns the number of frames run. With `times`,
// each frame's CPU work (the world's step, drawing included, not the wait for
// the display) is recorded there.
int RunLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times = nullptr);

}  // namespace engine
