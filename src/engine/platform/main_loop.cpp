// The game's main loop: a plain loop on the desktop, the page's animation
// frames in the browser (which must never be blocked by a loop of our own).
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/platform/platform.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {

struct BrowserLoop {
    FrameLoop loop;
    Platform& platform;
    std::function<int()> finish;
    double lastNow = -1.0;  // ms, the page's clock at the last animation frame
    double owed = 0.0;      // s of real time not yet stepped (fixed steps only)
};

// With fixed steps, the game time the page owes since the last animation
// frame, in whole steps: a slow page takes several steps in one animation frame
// (drawing only the last), a fast one none in some, so the game keeps to the
// clock. At most 4 steps a frame: a page far behind (a stall) drops the rest.
int StepsDue(BrowserLoop& state, double step) {
    const double now = emscripten_get_now();
    const double elapsed = state.lastNow < 0 ? step : (now - state.lastNow) / 1000.0;
    state.lastNow = now;
    constexpr int MAX_STEPS = 4;
    state.owed = std::min(state.owed + elapsed, MAX_STEPS * step);
    const int steps = static_cast<int>((state.owed + 1e-4) / step);
    state.owed = std::max(0.0, state.owed - steps * step);
    return steps;
}

void RunBrowserFrame(void* arg) {
    auto* state = static_cast<BrowserLoop*>(arg);
    const double step = state->platform.FixedStep();
    FrameLoop::Status status = FrameLoop::Status::Ran;
    if (step > 0 && !state->platform.IsPaused()) {
        const int steps = StepsDue(*state, step);
        for (int i = 0; i < steps && status == FrameLoop::Status::Ran; ++i)
            status = state->loop.RunFrame(i + 1 == steps);
    } else {
        state->lastNow = -1.0;  // back from a pause: no time is owed for it
        state->owed = 0.0;
        status = state->loop.RunFrame();
    }
    // Paused (the tab is hidden): the browser calls again when it is back.
    if (status != FrameLoop::Status::Finished) return;
    emscripten_cancel_main_loop();
    state->finish();
    // The game stays as it is (not destroyed): the page keeps showing its
    // last frame instead of an empty canvas.
}

}  // namespace

int RunMainLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times,
                std::function<int()> finish) {
    // Lives as long as the page.
    auto* state =
        new BrowserLoop{FrameLoop(world, platform, maxFrames, times), platform, std::move(finish)};
    // 0 frames per second: one frame per animation frame of the page. No
    // simulated endless loop: the caller returns to the page, and what the
    // frames need lives in `state`.
    emscripten_set_main_loop_arg(RunBrowserFrame, state, 0, 0);
    return 0;
}

#else

int RunMainLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times,
                std::function<int()> finish) {
    RunLoop(world, platform, maxFrames, times);
    return finish();
}

#endif

}  // namespace engine
