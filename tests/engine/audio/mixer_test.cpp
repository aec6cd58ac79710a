#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kStep = 1.0f / 32768.0f;  // clips hold 16-bit samples

std::shared_ptr<const AudioClip> Ramp(int frames, int rate = 48000) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = 0.01f * i;
    return std::make_shared<AudioClip>("ramp", rate, 1, std::move(s));
}

std::shared_ptr<const AudioClip> Constant(float value, int frames, int channels = 1) {
    return std::make_shared<AudioClip>("dc", 48000, channels,
                                       std::vector<float>(size_t(frames) * channels, value));
}

AudioVoice Voice(std::shared_ptr<const AudioClip> clip, double position = 0, bool loop = false,
                 float gain = 1.0f) {
    AudioVoice v;
    v.clip = std::move(clip);
    v.position = position;
    v.loop = loop;
    v.playing = true;
    v.gain = gain;
    v.appliedGain = gain;
    return v;
}

std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> l;
    for (size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
    return l;
}

TEST(MixerTest, VolumeScalesAndMuteSilencesButKeepsTime) {
    Mixer mixer(48000, 2);
    auto clip = Constant(0.8f, 1000);
    AudioVoice half = Voice(clip, 0, false, 0.5f);
    std::vector<float> out(2 * 100, 0.0f);
    mixer.Add(half, out.data(), 100);
    for (float s : out) EXPECT_NEAR(s, 0.4f, kStep);  // mono reaches both sides
    EXPECT_DOUBLE_EQ(half.position, 100);

    AudioVoice muted = Voice(clip, 0, false, 0.0f);
    std::vector<float> silent(2 * 100, 0.0f);
    mixer.Add(muted, silent.data(), 100);
    for (float s : silent) EXPECT_EQ(s, 0.0f);
    EXPECT_DOUBLE_EQ(muted.position, 100);
    EXPECT_TRUE(muted.playing);
}

TEST(MixerTest, LoopWrapsSampleExactly) {
    Mixer mixer(48000, 2);
    AudioVoice v = Voice(Ramp(10), 7, true);
    std::vector<float> out(2 * 6, 0.0f);
    mixer.Add(v, out.data(), 6);
    const float expected[] = {0.07f, 0.08f, 0.09f, 0.0f, 0.01f, 0.02f};
    auto left = Left(out);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(left[i], expected[i], kStep) << i;
    EXPECT_TRUE(v.playing);
    EXPECT_DOUBLE_EQ(v.position, 3);
}

TEST(MixerTest, OneShotEndsAtItsLastFrameAndRewinds) {
    Mixer mixer(48000, 2);
    AudioVoice v = Voice(Ramp(10), 7, false);
    std::vector<float> out(2 * 6, 0.0f);
    mixer.Add(v, out.data(), 6);
    const float expected[] = {0.07f, 0.08f, 0.09f, 0.0f, 0.0f, 0.0f};
    auto left = Left(out);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(left[i], expected[i], kStep) << i;
    EXPECT_FALSE(v.playing);
    EXPECT_DOUBLE_EQ(v.position, 0);
}

TEST(MixerTest, HalfRateClipIsInterpolatedAndLoopsThroughItsFirstFrame) {
    Mixer mixer(48000, 1);
    AudioVoice v = Voice(Ramp(4, 24000), 0, true);
    std::vector<float> out(10, 0.0f);
    mixer.Add(v, out.data(), 10);
    // Frames 0..3 at half speed; the last frame blends back into frame 0.
    const float expected[] = {0.0f,   0.005f, 0.01f,  0.015f, 0.02f,
                              0.025f, 0.03f,  0.015f, 0.0f,   0.005f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], expected[i], kStep) << i;
    EXPECT_DOUBLE_EQ(v.position, 1.0);
}

TEST(MixerTest, GainChangesGlideInsteadOfJumping) {
    Mixer mixer(48000, 1);
    AudioVoice v = Voice(Constant(1.0f, 4096), 0, false, 1.0f);
    v.appliedGain = 0.0f;  // e.g. started mid-clip
    std::vector<float> out(1024, 0.0f);
    mixer.Add(v, out.data(), 1024);
    EXPECT_LT(out[0], 0.01f);
    for (int i = 1; i < 1024; ++i)
        EXPECT_LE(out[i] - out[i - 1], 1.0f / Mixer::RAMP_FRAMES + 1e-5f);
    EXPECT_NEAR(out[Mixer::RAMP_FRAMES - 1], 1.0f, kStep);
    EXPECT_NEAR(out[1023], 1.0f, kStep);
    EXPECT_FLOAT_EQ(v.appliedGain, 1.0f);
}

TEST(MixerTest, AStartFromSilenceKeepsItsAttackAndALoudStartFadesIn) {
    Mixer mixer(48000, 1);
    // What a play from the start leaves: not mixed yet, nothing applied.
    auto started = [](std::shared_ptr<const AudioClip> clip) {
        AudioVoice v = Voice(std::move(clip));
        v.appliedGain = 0.0f;
        v.fromStart = true;
        return v;
    };
    std::vector<float> attack(1000, 0.5f);
    attack[0] = 0.0f;
    AudioVoice quietStart = started(std::make_shared<AudioClip>("attack", 48000, 1, attack));
    std::vector<float> out(8, 0.0f);
    mixer.Add(quietStart, out.data(), 8);
    EXPECT_NEAR(out[1], 0.5f, kStep);  // at full gain from its first frame

    AudioVoice loudStart = started(Constant(0.5f, 1000));
    std::vector<float> faded(512, 0.0f);
    mixer.Add(loudStart, faded.data(), 512);
    EXPECT_LT(faded[1], 0.01f);  // a loop's wrap point would click: it glides in
    EXPECT_FALSE(loudStart.fromStart);
}

TEST(MixerTest, StereoClipKeepsSidesAndTheSumIsLimited) {
    Mixer mixer(48000, 2);
    std::vector<float> s = {0.6f, -0.6f, 0.6f, -0.6f};
    auto clip = std::make_shared<AudioClip>("lr", 48000, 2, s);
    AudioVoice a = Voice(clip), b = Voice(clip);
    AudioVoice* voices[] = {&a, &b};
    std::vector<float> out(4, 0.0f);
    mixer.Mix(voices, 2, out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.2 limited
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FALSE(a.playing);
}

TEST(MixerTest, AdvanceByFrameTimeEndsOnTheFrameTheClipRunsOut) {
    // A 0.5 s clip stepped at 60 frames per second, as the world passes time.
    AudioVoice v = Voice(Constant(0.1f, 24000));
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= 29; ++frame) {
        Mixer::Advance(v, dt);
        ASSERT_TRUE(v.playing) << frame;
    }
    Mixer::Advance(v, dt);
    EXPECT_FALSE(v.playing);

    AudioVoice loop = Voice(Constant(0.1f, 24000), 0, true);
    for (int frame = 0; frame < 40; ++frame) Mixer::Advance(loop, dt);
    EXPECT_TRUE(loop.playing);
    EXPECT_NEAR(loop.position / 48000.0, 40.0 / 60.0 - 0.5, 1e-4);
}

}  // namespace
}  // namespace engine
