// Streamed clips against whole decodes of the same file, through the mixer.
#include "engine/audio/clip_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer.h"

namespace engine {
namespace {

std::vector<uint8_t> TestClip(const char* file) {
    std::ifstream in(std::filesystem::path(WASHDAY_AUDIO_TEST_DATA) / file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

AudioVoice Voice(std::shared_ptr<const AudioClip> clip, double position, bool loop) {
    AudioVoice v;
    v.clip = std::move(clip);
    v.position = position;
    v.loop = loop;
    v.playing = true;
    v.gain = v.appliedGain = 1.0f;
    return v;
}

// Mixes `frames` output frames of the voice in blocks of `block`.
std::vector<float> Mix(AudioVoice& v, int frames, int block) {
    Mixer mixer(48000, 2);
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    for (int done = 0; done < frames; done += block)
        mixer.Add(v, out.data() + size_t(done) * 2, std::min(block, frames - done));
    return out;
}

struct StreamCase {
    const char* name;
    const char* file;
    int block;  // output frames per mix call
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipStreamTest : public ::testing::TestWithParam<StreamCase> {
  protected:
    void SetUp() override {
        auto bytes = TestClip(GetParam().file);
        ASSERT_FALSE(bytes.empty()) << GetParam().file;
        whole = AudioClip::Decode("whole", bytes);
        streamed = AudioClip::Stream("streamed", bytes);
        ASSERT_TRUE(whole && streamed);
        ASSERT_TRUE(streamed->IsStreamed());
        ASSERT_FALSE(whole->IsStreamed());
        ASSERT_EQ(streamed->Frames(), whole->Frames());
        ASSERT_GT(whole->Frames(), 4 * ClipStream::CHUNK_FRAMES);  // several chunks
    }
    std::shared_ptr<AudioClip> whole, streamed;
};

TEST_P(ClipStreamTest, ReadingOnGivesExactlyTheSamplesOfAWholeDecode) {
    ClipStream stream(streamed);
    const auto expected = whole->Samples();
    const int ch = whole->Channels();
    int64_t chunks = 0;
    for (int64_t at = 0; at < whole->Frames(); ++chunks) {
        ClipWindow w = stream.At(at);
        ASSERT_LE(w.first, at);
        ASSERT_GT(w.End(), at);
        for (int64_t f = at; f < w.End(); ++f)
            for (int c = 0; c < ch; ++c)
                ASSERT_EQ(w.Frame(f, ch)[c], expected[size_t(f * ch + c)]) << "frame " << f;
        at = w.End();
    }
    EXPECT_GT(chunks, 4);
}

TEST_P(ClipStreamTest, MixingAStreamSoundsLikeMixingTheDecodedClip) {
    const int frames = int(whole->Length() * 48000) + 100;  // past the end: a one-shot stops
    AudioVoice a = Voice(whole, 0, false), b = Voice(streamed, 0, false);
    EXPECT_EQ(Mix(a, frames, GetParam().block), Mix(b, frames, GetParam().block));
    EXPECT_FALSE(b.playing);
}

TEST_P(ClipStreamTest, ALoopWrapsSeamlesslyFromTheLastFrameToTheFirst) {
    const double nearEnd = double(whole->Frames() - 1000);
    AudioVoice a = Voice(whole, nearEnd, true), b = Voice(streamed, nearEnd, true);
    const int frames = 3 * 48000;  // through the seam and well on
    EXPECT_EQ(Mix(a, frames, GetParam().block), Mix(b, frames, GetParam().block));
    EXPECT_TRUE(b.playing);
}

TEST_P(ClipStreamTest, AStopAndPlayStartsAgainAtSampleZero) {
    AudioVoice v = Voice(streamed, 0, true);
    const std::vector<float> first = Mix(v, 4096, GetParam().block);
    Mix(v, 48000, GetParam().block);  // a second in: the decoder stands chunks further on
    v.position = 0;                   // what a stop leaves, and a play starts from
    EXPECT_EQ(Mix(v, 4096, GetParam().block), first);
}

TEST_P(ClipStreamTest, AJumpLandsOnTheSameSamplesAsTheDecodedClip) {
    for (double part : {0.8, 0.2, 0.5}) {  // forwards, back, forwards
        const double at = std::floor(part * double(whole->Frames()));
        AudioVoice a = Voice(whole, at, false), b = Voice(streamed, at, false);
        SCOPED_TRACE(at);
        EXPECT_EQ(Mix(a, 2048, GetParam().block), Mix(b, 2048, GetParam().block));
    }
}

TEST_P(ClipStreamTest, MutedMusicDecodesNothingAndIsHeardAtTheRightPlaceWhenUnmuted) {
    AudioVoice a = Voice(whole, 0, true), b = Voice(streamed, 0, true);
    Mix(a, 2048, GetParam().block);
    Mix(b, 2048, GetParam().block);
    a.gain = a.appliedGain = b.gain = b.appliedGain = 0.0f;  // muted: the clock runs on
    const uint64_t chunks = AudioClip::DecodeCounts().chunksDecoded;
    Mix(a, 24000, GetParam().block);
    Mix(b, 24000, GetParam().block);
    EXPECT_EQ(AudioClip::DecodeCounts().chunksDecoded, chunks);
    a.gain = b.gain = 1.0f;  // unmuted: it glides in where the music has got to
    EXPECT_EQ(Mix(a, 4096, GetParam().block), Mix(b, 4096, GetParam().block));
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipStreamTest,
                         ::testing::Values(StreamCase{"SameRate48k", "sweep_48k.ogg", 800},
                                           StreamCase{"Resampled44k", "tone_440_660.ogg", 777},
                                           StreamCase{"SameRateOddBlocks", "sweep_48k.ogg", 2999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipStreamTest, ACutFileStreamsWhatItHoldsAndEnds) {
    auto bytes = TestClip("sweep_48k.ogg");
    const int64_t fullFrames = AudioClip::Stream("full", bytes)->Frames();
    bytes.resize(bytes.size() / 2);  // a download or a copy cut short
    auto cut = AudioClip::Stream("cut", bytes);
    ASSERT_TRUE(cut);
    EXPECT_GT(cut->Frames(), 0);  // up to its last whole page
    EXPECT_LT(cut->Frames(), fullFrames);
    AudioVoice v = Voice(cut, 0, false);
    Mix(v, int(fullFrames), 1024);
    EXPECT_FALSE(v.playing);
}

TEST(ClipStreamCountTest, AStreamDecodesOnlyWhenMixedAndReusesItsDecoder) {
    auto clip = AudioClip::Stream("sweep", TestClip("sweep_48k.ogg"));
    ASSERT_TRUE(clip);
    const AudioDecodeCounts before = AudioClip::DecodeCounts();
    // Without a device a voice only advances by time: nothing is decoded.
    AudioVoice silent = Voice(clip, 0, true);
    for (int i = 0; i < 120; ++i) Mixer::Advance(silent, 1.0 / 60.0);
    EXPECT_EQ(AudioClip::DecodeCounts().decodersOpened, before.decodersOpened);
    EXPECT_EQ(AudioClip::DecodeCounts().chunksDecoded, before.chunksDecoded);
    EXPECT_FALSE(silent.stream);

    {
        AudioVoice heard = Voice(clip, 0, false);
        Mix(heard, 1024, 1024);
        EXPECT_EQ(AudioClip::DecodeCounts().decodersOpened, before.decodersOpened + 1);
        EXPECT_EQ(AudioClip::DecodeCounts().chunksDecoded, before.chunksDecoded + 1);
    }
    // The next play borrows the decoder the first one gave back.
    AudioVoice again = Voice(clip, 0, false);
    Mix(again, 1024, 1024);
    EXPECT_EQ(AudioClip::DecodeCounts().decodersOpened, before.decodersOpened + 1);
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, before.wholeDecodes);
}

}  // namespace
}  // namespace engine
