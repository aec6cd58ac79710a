#pragma once
// Plays the world's sources. Each frame (LateUpdate) every playing source
// moves on:
//   - without an output device (headless, or no device could be opened) by the
//     frame's game time, so whether a sound still plays is exact;
//   - with a device, by exactly the audio mixed for it this frame: the mixer
//     tops the device's queue up to a fixed latency and the sources advance by
//     what was mixed, so what the game believes plays is what is heard, and a
//     stalled frame never piles up delay.
//   - with a device whose output is suspended (a browser's sound before the
//     player's first touch, or interrupted), by game time as without one, and
//     nothing is queued: effects started meanwhile end on time and free their
//     sources, music keeps its place, and none of it plays late.
// The device's audio thread only reads finished samples from a lock-free ring;
// it never touches a source, a clip or any other game state.
// Reach it with World::Current().GetSystem<AudioSystem>().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
  public:
    static constexpr int OUTPUT_RATE = 48000;
    static constexpr int OUTPUT_CHANNELS = 2;
#if defined(__EMSCRIPTEN__)
    // In a browser the device's callback runs on the page's main thread between
    // frames, so a slow frame holds it up too: the page's audio node keeps a
    // buffer of 85 ms and the queue as much again, which rides over frames of
    // up to about 85 ms (the cost: an effect is heard 0.1-0.25 s after it starts).
    static constexpr int DEVICE_BUFFER_FRAMES = 4096;
    static constexpr int QUEUE_AHEAD_FRAMES = 4096;
#else
    static constexpr int DEVICE_BUFFER_FRAMES = 1024;
    // Audio queued ahead of the device beyond its own buffer.
    static constexpr int QUEUE_AHEAD_FRAMES = OUTPUT_RATE / 25;
#endif

    AudioSystem();
    ~AudioSystem() override;

    // Opens the default output device (the windowed game calls this once).
    // When none opens, logs a warning and returns false; sources then advance
    // silently by game time. Honours SDL_AUDIODRIVER (e.g. "disk", "dummy").
    bool OpenDevice();
    // The same at the end of the `frames`-th frame from now (a page opens its
    // sound once its first frames have shown: making the page's audio context
    // takes tens of milliseconds of the page's start). Sources play silently
    // by game time until then, as without a device.
    void OpenDeviceAfter(int frames);
    void CloseDevice();
    bool IsDeviceOpen() const {
        return device_ != nullptr;
    }

    // Set by the platform while the game is in the background: sources stand
    // still and the device plays silence.
    void SetPaused(bool paused);
    bool IsPaused() const {
        return paused_;
    }

    // The device is open but its output doesn't run (see above). In a browser
    // the audio system follows the page's sound by itself, each frame.
    void SetOutputSuspended(bool suspended);
    bool IsOutputSuspended() const {
        return outputSuspended_;
    }

    void LateUpdate(float deltaTime) override;
    int Order() const override {
        return 100;
    }

    // Sources now playing (registered with this system).
    size_t PlayingCount() const {
        return playing_.size();
    }
    // Frames the device asked for while the queue was empty (diagnostics).
    uint64_t UnderrunFrames() const;
    // Gaps: the device's calls that found the queue short, counted from the
    // first audio queued (the page's figures show them).
    uint64_t UnderrunCount() const;

  private:
    friend class AudioSource;
    struct Device;

    void Started(AudioSource& source);
    // Stopped by the game: when audible on a device, a short fade-out tail
    // keeps the cut from clicking.
    void Stopped(AudioSource& source, bool fadeOut);
    void MixToDevice();

    std::unique_ptr<Device> device_;
    Mixer mixer_{OUTPUT_RATE, OUTPUT_CHANNELS};
    std::vector<AudioSource*> playing_;
    std::vector<AudioVoice> tails_;
    std::vector<AudioVoice*> voiceList_;
    std::vector<float> scratch_;
    bool paused_ = false;
    bool outputSuspended_ = false;
    int framesBeforeOpen_ = 0;  // OpenDeviceAfter's count; 0: none to open
};

}  // namespace engine
