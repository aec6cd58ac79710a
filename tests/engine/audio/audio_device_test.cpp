// The device path, through SDL's file-writing and missing drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::shared_ptr<const AudioClip> Sine(double hz, double seconds, float amplitude) {
    std::vector<float> s(size_t(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * M_PI * hz * i / 48000.0);
    return std::make_shared<AudioClip>("sine", 48000, 1, std::move(s));
}

TEST(AudioDeviceTest, NoDeviceFallsBackToSilentPlaybackByGameTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    World world;
    auto& audio = world.GetSystem<AudioSystem>();
    LogCapture log;
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_TRUE(log.Contains(LogType::Warning, "No audio output"));

    auto* source = world.CreateGameObject("s")->AddComponent<AudioSource>();
    source->SetClip(Sine(440, 0.5, 0.5f));
    source->Play();
    for (int i = 0; i < 29; ++i) world.Step(1.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioDeviceTest, DiskDriverRecordsExactlyWhatWasPlayed) {
    auto path = std::filesystem::temp_directory_path() /
                ("washday_disk_audio_" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path.string());
    {
        World world;
        auto& audio = world.GetSystem<AudioSystem>();
        ASSERT_TRUE(audio.OpenDevice());
        auto* source = world.CreateGameObject("s")->AddComponent<AudioSource>();
        source->SetClip(Sine(440, 0.3, 0.5f));
        source->SetVolume(0.5f);
        source->Play();
        // Real-time frames until the sound is over and the queue has drained.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int quietFrames = 0;
        while (quietFrames < 12 && std::chrono::steady_clock::now() < until) {
            world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            if (!source->IsPlaying()) ++quietFrames;
        }
        EXPECT_FALSE(source->IsPlaying());
        audio.CloseDevice();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    const float* samples = reinterpret_cast<const float*>(bytes.data());
    const size_t frames = bytes.size() / (2 * sizeof(float));
    ASSERT_GT(frames, 14400u);

    // The whole clip, at the source's volume, on both sides, whatever the timing.
    double energy = 0, peak = 0;
    int crossings = 0;
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; ++i) {
        float l = samples[2 * i], r = samples[2 * i + 1];
        EXPECT_FLOAT_EQ(l, r);
        energy += double(l) * l;
        peak = std::max(peak, double(std::fabs(l)));
        if (std::fabs(l) > 1e-6f) first = std::min(first, i), last = i;
        if (i > 0 && samples[2 * (i - 1)] < 0 && l >= 0) ++crossings;
    }
    EXPECT_NEAR(peak, 0.25, 0.005);
    EXPECT_NEAR(energy, 14400 * 0.25 * 0.25 / 2, 14400 * 0.25 * 0.25 / 2 * 0.03);
    EXPECT_NEAR(crossings, 132, 2);  // 440 Hz for 0.3 s
    EXPECT_GE(last - first + 1, 14000u);
}

}  // namespace
}  // namespace engine
