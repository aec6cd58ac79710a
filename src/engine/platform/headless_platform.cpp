#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/platform/frame_times.h"
#include "engine/platform/platform.h"

namespace engine {

bool HeadlessPlatform::Init(World& world) {
    world.input.touchSupported = false;
    return true;
}

int RunLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times) {
    int frames = 0;
    while ((maxFrames <= 0 || frames < maxFrames) && !world.IsQuitRequested()) {
        if (!platform.PumpEvents(world)) break;
        if (platform.IsPaused() != world.IsPaused()) {
            world.SetPaused(platform.IsPaused());
            world.GetSystem<AudioSystem>().SetPaused(world.IsPaused());
        }
        if (world.IsPaused()) {
            // In the background: no frames, no time, and no busy wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        double delta = platform.NextFrameDelta(world);
        const auto start = std::chrono::steady_clock::now();
        world.Step(delta);
        if (times)
            times->Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        platform.Present(world);
        ++frames;
    }
    return frames;
}

}  // namespace engine
