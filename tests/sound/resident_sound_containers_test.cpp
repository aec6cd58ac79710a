// The generated sounds, as the game loads them.
#include "sound/resident_sound_containers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/audio/clip_stream.h"
#include "sound/sound_names.h"

namespace {

using template_::AudioResource;
using template_::SoundContainer;

const AudioResource* Find(const SoundContainer& c, const std::string& name) {
    for (const AudioResource& r : c.Resources)
        if (r.Name == name) return &r;
    return nullptr;
}

// Every sample of a clip as -1..1 floats: a streamed clip is read through its stream.
std::vector<float> Decoded(const std::shared_ptr<const engine::AudioClip>& shared) {
    const engine::AudioClip& clip = *shared;
    std::vector<float> out;
    out.reserve(size_t(clip.Frames()) * clip.Channels());
    auto put = [&](const int16_t* s, size_t n) {
        for (size_t i = 0; i < n; ++i) out.push_back(s[i] / 32768.0f);
    };
    if (!clip.IsStreamed()) {
        put(clip.Samples().data(), clip.Samples().size());
        return out;
    }
    engine::ClipStream stream(shared);
    for (int64_t at = 0; at < clip.Frames();) {
        engine::ClipWindow w = stream.At(at);
        put(w.Frame(at, clip.Channels()), size_t(w.End() - at) * clip.Channels());
        at = w.End();
    }
    return out;
}

float Sample(const std::vector<float>& samples, int channels, int64_t frame) {
    float v = 0;
    for (int c = 0; c < channels; ++c) v += std::fabs(samples[frame * channels + c]);
    return v;
}

// Largest step between neighbouring frames inside the clip.
float LargestStep(const std::vector<float>& samples, int channels) {
    float largest = 0;
    for (size_t i = channels; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - channels]));
    return largest;
}

class ResidentSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("WASHDAY_ASSETS")) engine::Assets::SetRoot(WASHDAY_TEST_ASSET_DIR);
    }
};

TEST_F(ResidentSoundsTest, MusicIsALongSeamlessLoop) {
    auto music = template_::MakeResidentBGMContainer();
    EXPECT_NE(dynamic_cast<template_::BGMContainer*>(music.get()), nullptr);
    EXPECT_GE(music->MaxChannelCount, 2);
    const AudioResource* title = Find(*music, template_::BGMName::BGM_001);
    ASSERT_TRUE(title && title->Clip);
    EXPECT_TRUE(title->IsLoop);
    const engine::AudioClip& clip = *title->Clip;
    EXPECT_GE(clip.Length(), 20.0);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_TRUE(clip.IsStreamed());  // shipped as Ogg Vorbis, decoded while it plays
    // The wrap from the last frame to the first is no bigger a step than the music makes itself.
    const std::vector<float> samples = Decoded(title->Clip);
    ASSERT_EQ(samples.size(), size_t(clip.Frames()) * 2);
    float wrap = 0;
    for (int c = 0; c < 2; ++c)
        wrap = std::max(wrap, std::fabs(samples[c] - samples[(clip.Frames() - 1) * 2 + c]));
    EXPECT_LT(wrap, 0.25f * LargestStep(samples, 2));
    EXPECT_EQ(template_::MakeResidentBGMContainer(), music);  // one shared asset
}

TEST_F(ResidentSoundsTest, EveryEffectIsThereAndStartsAndEndsSilent) {
    auto effects = template_::MakeResidentSEContainer();
    EXPECT_NE(dynamic_cast<template_::SEContainer*>(effects.get()), nullptr);
    for (const char* name : {template_::SEName::SE_001, "01_catch", "02_pour", "03_iron",
                             "04_cheer", "05_hanger_throw", "06_hanger_miss", "07_wash"}) {
        SCOPED_TRACE(name);
        const AudioResource* r = Find(*effects, name);
        ASSERT_TRUE(r && r->Clip);
        const engine::AudioClip& clip = *r->Clip;
        EXPECT_GT(clip.Length(), 0.1);
        EXPECT_LT(clip.Length(), 3.0);
        EXPECT_FALSE(clip.IsStreamed());  // short: decoded whole, 16-bit
        const std::vector<float> samples = Decoded(r->Clip);
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 0.9f);  // headroom, no clipping
        EXPECT_GT(peak, 0.2f);  // and not lost in the music
        if (r->IsLoop) continue;
        EXPECT_LT(Sample(samples, clip.Channels(), 0), 0.002f);
        EXPECT_LT(Sample(samples, clip.Channels(), clip.Frames() - 1), 0.002f);
    }
    // The iron is started half a second in: the steam must be there.
    const engine::AudioClip& iron = *Find(*effects, "03_iron")->Clip;
    EXPECT_GT(iron.Length(), 1.0);
    EXPECT_TRUE(Find(*effects, "02_pour")->IsLoop);
    EXPECT_FALSE(Find(*effects, "07_wash")->IsLoop);  // left to end by itself when scrubbing stops
}

}  // namespace
