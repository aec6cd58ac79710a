// The game's main loop: a plain loop on the desktop, the page's animation
// frames in the browser (which must never be blocked by a loop of our own).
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
    std::function<int()> finish;
};

void RunBrowserFrame(void* arg) {
    auto* state = static_cast<BrowserLoop*>(arg);
    // Paused (the tab is hidden): the browser calls again when it is back.
    if (state->loop.RunFrame() != FrameLoop::Status::Finished) return;
    emscripten_cancel_main_loop();
    state->finish();
    // The game stays as it is (not destroyed): the page keeps showing its
    // last frame instead of an empty canvas.
}

}  // namespace

int RunMainLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times,
                std::function<int()> finish) {
    // Lives as long as the page.
    auto* state = new BrowserLoop{FrameLoop(world, platform, maxFrames, times), std::move(finish)};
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
