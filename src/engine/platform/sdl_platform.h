#pragma once
// The windowed back-end: an SDL window with an OpenGL context (3.3 core on the
// desktop, ES 3.0 on phones or with WASHDAY_GLES=1), mouse and touch mapped to
// the one pointer, screen size and focus kept current, the game paused while
// it is in the background, frames paced to the target frame rate by sleeping,
// and screenshots of the last frame. In the browser the context is WebGL 2
// (ES 3.0), the canvas fills the page's game area (browser_page.h) at the
// device's pixel ratio, and the page's animation frames set the pace.
//
//   engine::SdlPlatform platform;            // or SdlPlatform({.width = 1080, .height = 1920})
//   if (!platform.Init(world)) return 1;
//   engine::RunLoop(world, platform, frames);
//   platform.SaveScreenshot(world, "shot.png");
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class GlContext;

struct SdlPlatformOptions {
    int width = 540;  // window size in screen units (portrait)
    int height = 960;
    std::string title = "Wash Day";
    bool resizable = true;
    bool hidden = false;  // no window on screen (tests, screenshots)
    bool gles = false;    // OpenGL ES 3.0 instead of desktop GL 3.3
    int msaaSamples = 4;
    bool pauseOnFocusLoss = true;
    // Losing the focus alone counts as the background. A browser page goes to
    // the background only when its tab is hidden: there it is false.
    bool pauseOnBlur = true;
    // When > 0, every frame moves the game on by this many seconds whatever
    // the clock says (frames are still paced as usual): the built-in player in
    // a page steps as the headless build does, so a seed repeats its run.
    double fixedStep = 0.0;
};

class SdlPlatform : public Platform {
  public:
    SdlPlatform();
    explicit SdlPlatform(SdlPlatformOptions options);
    ~SdlPlatform() override;

    bool Init(World& world) override;
    bool PumpEvents(World& world) override;
    bool IsPaused() const override { return paused_; }
    double NextFrameDelta(World& world) override;
    double FixedStep() const override { return options_.fixedStep; }
    void Present(World& world) override;
    bool SaveScreenshot(World& world, const std::string& path) override;
    bool IsHeadless() const override { return false; }

    // Called with true when the game goes to the background and false when it
    // comes back (after the world and its audio system have been paused or resumed).
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

    const SdlPlatformOptions& Options() const { return options_; }
    SDL_Window* Window() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..." once initialised.
    std::string GraphicsDescription() const;
    // Applies one SDL event as PumpEvents would (the event loop calls it).
    void HandleEvent(World& world, const SDL_Event& event);
    // After a failed Init: why a window of the asked size can't be had here
    // ("is too large for this display ..."), when a window of the usual size
    // could; empty when no window opens at all (no display).
    const std::string& SizeProblem() const { return sizeProblem_; }

  private:
    // Opens the window and its GL context (the other GL flavour when the
    // first is not offered); false with the reason in `error`.
    bool OpenWindow(int width, int height, uint32_t flags, std::string& error);
    void CloseWindow();
    // Sets sizeProblem_ for a window of the asked size that can't be had.
    void TooLarge(int maxDrawableSize);
    // Paces the frame and returns the clock's time since the last one.
    double PacedFrameDelta(World& world);
    void UpdateScreen(World& world);
    // Browser only: resizes the window (the canvas) when the page's game area changed.
    void FitToPage(World& world);
    void UpdatePause(World& world);
    void PushPointer(World& world, int type, float x, float y);

    SdlPlatformOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<GlContext> context_;
    std::string sizeProblem_;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool sideways_ = false;  // the page asks the phone to be turned upright
    bool paused_ = false;
    bool mouseDown_ = false;
    int64_t activeFinger_ = -1;
    int appliedVSync_ = 0;
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point frameStart_;  // when this frame was due
    std::chrono::steady_clock::time_point lastWake_;    // when the last frame began
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int nextListener_ = 1;
};

}  // namespace engine
