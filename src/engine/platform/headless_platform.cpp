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

FrameLoop::FrameLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times)
    : world_(world), platform_(platform), maxFrames_(maxFrames), times_(times) {}

FrameLoop::Status FrameLoop::RunFrame(bool draw) {
    if ((maxFrames_ > 0 && frames_ >= maxFrames_) || world_.IsQuitRequested())
        return Status::Finished;
    if (!platform_.PumpEvents(world_)) return Status::Finished;
    if (platform_.IsPaused() != world_.IsPaused()) {
        world_.SetPaused(platform_.IsPaused());
        world_.GetSystem<AudioSystem>().SetPaused(world_.IsPaused());
    }
    if (world_.IsPaused()) {
        intervalStarted_ = false;  // time in the background is no frame's
        return Status::Paused;
    }
    double delta = platform_.NextFrameDelta(world_);
    const auto start = std::chrono::steady_clock::now();
    // The interval is a player's: from one shown frame to the next. Steps the
    // page takes to catch up with the clock are shown as one frame.
    if (draw) {
        if (times_ && intervalStarted_ && frames_ > 1)
            times_->AddInterval(
                std::chrono::duration<double, std::milli>(start - lastStart_).count());
        lastStart_ = start;
        intervalStarted_ = true;
    }
    const double cpuStart = times_ ? ThreadCpuMilliseconds() : 0.0;
    world_.Step(delta, draw);
    if (times_)
        times_->Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count(),
            ThreadCpuMilliseconds() - cpuStart);
    if (draw) platform_.Present(world_);
    ++frames_;
    return Status::Ran;
}

int RunLoop(World& world, Platform& platform, int maxFrames, FrameTimes* times) {
    FrameLoop loop(world, platform, maxFrames, times);
    for (;;) {
        const FrameLoop::Status status = loop.RunFrame();
        if (status == FrameLoop::Status::Finished) break;
        // In the background: no frames, no time, and no busy wait.
        if (status == FrameLoop::Status::Paused)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return loop.Frames();
}

}  // namespace engine
