// The device path, through SDL's file-writing and missing drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Runs `play` on a source of a world whose device writes to a file (SDL's disk
// driver) and returns what was written: stereo floats at 48 kHz. Without
// `openFirst`, `play` opens the device.
std::vector<float> RecordOnDisk(const std::function<void(World&, AudioSource&)>& play,
                                bool openFirst = true) {
    auto path = std::filesystem::temp_directory_path() /
                ("washday_disk_audio_" + std::to_string(::getpid()) + ".raw");
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path.string());
        World world;
        auto& audio = world.GetSystem<AudioSystem>();
        if (openFirst && !audio.OpenDevice()) {
            ADD_FAILURE() << "the disk audio driver didn't open";
            return {};
        }
        play(world, *world.CreateGameObject("s")->AddComponent<AudioSource>());
        audio.CloseDevice();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    std::vector<float> recorded(bytes.size() / sizeof(float));
    std::memcpy(recorded.data(), bytes.data(), recorded.size() * sizeof(float));
    return recorded;
}

// Real-time frames, as the game runs them.
void StepRealTime(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

TEST(AudioDeviceTest, DiskDriverRecordsExactlyWhatWasPlayed) {
    const std::vector<float> recorded = RecordOnDisk([](World& world, AudioSource& source) {
        source.SetClip(Sine(440, 0.3, 0.5f));
        source.SetVolume(0.5f);
        source.Play();
        // Until the sound is over and the queue has drained.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int quietFrames = 0;
        while (quietFrames < 12 && std::chrono::steady_clock::now() < until) {
            StepRealTime(world, 1);
            if (!source.IsPlaying()) ++quietFrames;
        }
        EXPECT_FALSE(source.IsPlaying());
    });
    const float* samples = recorded.data();
    const size_t frames = recorded.size() / 2;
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

// A browser's sound waits for the player's first touch: while the output is
// suspended an effect plays out by game time, unheard, and frees its source,
// instead of waiting in the queue to be heard late (or never ending).
TEST(AudioDeviceTest, WhileTheOutputIsSuspendedEffectsEndOnTimeAndNothingIsQueued) {
    const std::vector<float> recorded = RecordOnDisk([](World& world, AudioSource& source) {
        auto& audio = world.GetSystem<AudioSystem>();
        audio.SetOutputSuspended(true);
        source.SetClip(Sine(440, 0.25, 0.5f));
        source.Play();
        for (int i = 0; i < 14; ++i) world.Step(1.0 / 60.0);
        EXPECT_TRUE(source.IsPlaying()) << "still within its 0.25 s";
        for (int i = 0; i < 2; ++i) world.Step(1.0 / 60.0);
        EXPECT_FALSE(source.IsPlaying()) << "ended by game time, source free again";
        EXPECT_EQ(audio.PlayingCount(), 0u);
        // Let the device run a while: it must find nothing queued to play.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(audio.UnderrunCount(), 0u) << "an empty queue before any sound is no gap";
    });
    float peak = 0;
    for (float v : recorded) peak = std::max(peak, std::fabs(v));
    EXPECT_EQ(peak, 0.0f) << "the effect started while suspended was queued after all";
}

TEST(AudioDeviceTest, OnceTheOutputRunsAgainSoundsAreQueuedAndHeard) {
    const std::vector<float> recorded = RecordOnDisk([](World& world, AudioSource& source) {
        auto& audio = world.GetSystem<AudioSystem>();
        audio.SetOutputSuspended(true);
        StepRealTime(world, 3);
        audio.SetOutputSuspended(false);
        source.SetClip(Sine(440, 0.2, 0.5f));
        source.Play();
        StepRealTime(world, 30);
    });
    float peak = 0;
    for (float v : recorded) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(AudioDeviceTest, ADeviceOpenedAfterNoFramesIsOpenedAtOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    World world;
    LogCapture log;
    world.GetSystem<AudioSystem>().OpenDeviceAfter(0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "No audio output")) << "it was not tried";
}

TEST(AudioDeviceTest, ADeviceOpenedAfterSomeFramesOpensAtTheEndOfTheLastAndPlaysWhatRuns) {
    const std::vector<float> recorded = RecordOnDisk(
        [](World& world, AudioSource& source) {
            auto& audio = world.GetSystem<AudioSystem>();
            source.SetClip(Sine(440, 2.0, 0.5f));
            source.Play();
            audio.OpenDeviceAfter(3);
            for (int i = 0; i < 2; ++i) world.Step(1.0 / 60.0);
            EXPECT_FALSE(audio.IsDeviceOpen()) << "opened before its frames had run";
            EXPECT_TRUE(source.IsPlaying()) << "meanwhile it plays silently by game time";
            world.Step(1.0 / 60.0);
            EXPECT_TRUE(audio.IsDeviceOpen());
            StepRealTime(world, 20);
            EXPECT_TRUE(source.IsPlaying());
        },
        false);
    float peak = 0;
    for (float v : recorded) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f) << "the sound that was already playing is heard once it opens";
}

// Where in `recorded` (stereo floats) the clip's frames [from, from + 256)
// appear exactly, at full volume.
std::vector<size_t> PlacesOf(const std::vector<float>& recorded, const AudioClip& clip,
                             int64_t from) {
    const auto ref = clip.Samples();
    std::vector<size_t> places;
    const size_t frames = recorded.size() / 2;
    for (size_t i = 0; i + 256 <= frames; ++i) {
        bool same = true;
        for (size_t k = 0; k < 256 && same; ++k)
            for (int c = 0; c < 2 && same; ++c)
                same = recorded[(i + k) * 2 + c] == ref[size_t(from + k) * 2 + c] / 32768.0f;
        if (same) places.push_back(i);
    }
    return places;
}

TEST(AudioDeviceTest, AStreamedClipPlaysItsSamplesAndAStopAndPlayStartsItAgainFromTheTop) {
    std::ifstream clipFile(std::filesystem::path(WASHDAY_AUDIO_TEST_DATA) / "sweep_48k.ogg",
                           std::ios::binary);
    std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(clipFile)), {});
    auto streamed = AudioClip::Stream("sweep", ogg);
    auto whole = AudioClip::Decode("sweep", ogg);
    ASSERT_TRUE(streamed && whole);

    const std::vector<float> recorded = RecordOnDisk([&](World& world, AudioSource& source) {
        source.SetClip(streamed);
        source.Play();
        StepRealTime(world, 18);  // about 0.3 s: the decoder stands chunks into the clip
        source.Stop();
        source.Play();  // at once: the old sound's fade-out still holds its decoder
        StepRealTime(world, 18);
        source.Stop();
        StepRealTime(world, 4);
        source.Play();  // later: this play borrows the decoder the last one gave back
        StepRealTime(world, 18);
    });

    // 0.1 s into the clip and on (past the fade-in and the old sound's fade-out
    // tail), the recording is the decoded clip sample for sample, once per play.
    // Three places are looked for, so that a device underrun (a gap of silence
    // in the file on a busy machine) can't hide a play.
    std::vector<size_t> starts;
    for (int64_t at : {4800, 7200, 9600})
        for (size_t place : PlacesOf(recorded, *whole, at)) starts.push_back(place - at);
    std::sort(starts.begin(), starts.end());
    int plays = 0;
    for (size_t i = 0; i < starts.size(); ++i) plays += i == 0 || starts[i] - starts[i - 1] > 4800;
    EXPECT_EQ(plays, 3);
}

}  // namespace
}  // namespace engine
