#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/log/log.h"
#include "support/wav_bytes.h"

namespace engine {
namespace {

using wav_bytes::Bytes;
using wav_bytes::Wav;

constexpr float kStep = 1.0f / 32768.0f;  // one 16-bit step

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

float At(const AudioClip& clip, int64_t index) {
    return clip.Samples()[size_t(index)] / 32768.0f;
}

// Frequency from the rising zero crossings of one channel.
double Frequency(const AudioClip& clip, int channel) {
    int crossings = 0;
    const int16_t* d = clip.Samples().data();
    for (int64_t i = 1; i < clip.Frames(); ++i)
        if (d[(i - 1) * clip.Channels() + channel] < 0 && d[i * clip.Channels() + channel] >= 0)
            ++crossings;
    return crossings / clip.Length();
}

TEST(AudioClipTest, DecodesPcmAndFloatWav) {
    auto mono =
        AudioClip::Decode("mono", Wav(1, 1, 22050, 16, Bytes<int16_t>({0, 16384, -32768, 32767})));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->SampleRate(), 22050);
    ASSERT_EQ(mono->Frames(), 4);
    EXPECT_FLOAT_EQ(At(*mono, 1), 0.5f);  // kept 16-bit as it was
    EXPECT_FLOAT_EQ(At(*mono, 2), -1.0f);
    EXPECT_NEAR(mono->Length(), 4.0 / 22050, 1e-12);

    auto stereo = AudioClip::Decode(
        "stereo", Wav(3, 2, 48000, 32, Bytes<float>({0.25f, -0.75f, 0.5f, 0.125f})));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Channels(), 2);
    ASSERT_EQ(stereo->Frames(), 2);
    EXPECT_NEAR(At(*stereo, 1), -0.75f, kStep);
    EXPECT_NEAR(At(*stereo, 3), 0.125f, kStep);
}

TEST(AudioClipTest, MoreThanTwoChannelsAreMixedDownToStereo) {
    std::vector<int16_t> quad(4 * 100, 8192);
    auto clip = AudioClip::Decode("quad", Wav(1, 4, 48000, 16, Bytes(quad)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frames(), 100);
}

TEST(AudioClipTest, DecodesOggVorbis) {
    auto path = std::filesystem::path(WASHDAY_AUDIO_TEST_DATA) / "tone_440_660.ogg";
    auto bytes = ReadFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    auto clip = AudioClip::Decode("tone", bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_NEAR(clip->Length(), 0.25, 0.01);
    EXPECT_NEAR(Frequency(*clip, 0), 440.0, 10.0);
    EXPECT_NEAR(Frequency(*clip, 1), 660.0, 10.0);
}

TEST(AudioClipTest, DamagedOrUnknownDataGivesNothingAndAWarning) {
    LogCapture log;
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(AudioClip::Decode("text", text));
    auto wav = Wav(1, 1, 22050, 16, Bytes<int16_t>({1, 2, 3}));
    wav.resize(20);  // cut inside the format chunk
    EXPECT_FALSE(AudioClip::Decode("cut", wav));
    std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
    EXPECT_FALSE(AudioClip::Decode("badogg", ogg));
    EXPECT_FALSE(AudioClip::Decode("silent", Wav(1, 1, 22050, 16, {})));  // empty data chunk
    EXPECT_EQ(log.Count(LogType::Warning), 4);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'silent'"));
}

// A small asset folder of its own: a WAV effect, a damaged file, an Ogg clip.
class AudioAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = Assets::Root();
        dir = std::filesystem::temp_directory_path() /
              ("washday_audio_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Sound");
        Write("beep.wav", Wav(1, 1, 48000, 16, Bytes<int16_t>({100, 200, 300})));
        Write("bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        Write("sweep.ogg",
              ReadFile(std::filesystem::path(WASHDAY_AUDIO_TEST_DATA) / "sweep_48k.ogg"));
        Assets::SetRoot(dir);
        AudioClipCache::Shared().Clear();  // keyed by path: clips of other folders must go
    }
    void TearDown() override {
        AudioClipCache::Shared().Clear();
        Assets::SetRoot(previous);
        std::filesystem::remove_all(dir);
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir / "Sound" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path previous, dir;
};

TEST_F(AudioAssetTest, AnAssetClipIsReadAndDecodedOnFirstUseOnly) {
    const AudioDecodeCounts before = AudioClip::DecodeCounts();
    auto beep = AudioClip::FromAsset("Sound/beep");
    auto sweep = AudioClip::FromAsset("Sound/sweep");
    ASSERT_TRUE(beep && sweep);
    EXPECT_FALSE(beep->IsLoaded());
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, before.filesRead);

    EXPECT_EQ(beep->Frames(), 3);  // the first question reads the file
    EXPECT_TRUE(beep->IsLoaded());
    EXPECT_EQ(beep->Samples()[2], 300);  // 16-bit, as stored
    EXPECT_EQ(beep->SampleRate(), 48000);
    EXPECT_FALSE(sweep->IsLoaded());  // each clip on its own
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, before.filesRead + 1);
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, before.wholeDecodes + 1);

    // A short Ogg clip is decoded whole, once.
    EXPECT_NEAR(sweep->Length(), 3.0, 1e-3);
    EXPECT_FALSE(sweep->IsStreamed());
    EXPECT_EQ(sweep->Channels(), 2);
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, before.filesRead + 2);
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, before.wholeDecodes + 2);
}

TEST_F(AudioAssetTest, LoadSharesOneClipAndWarnsOfAMissingAsset) {
    auto a = AudioClip::Load("Sound/beep");
    auto b = AudioClip::Load("Sound/beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Name(), "Sound/beep");
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Sound/missing"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Sound/missing"));
}

TEST_F(AudioAssetTest, ADamagedFileWarnsOnFirstUseAndPlaysAsSilence) {
    auto bad = AudioClip::FromAsset("Sound/bad");
    ASSERT_TRUE(bad);
    LogCapture log;
    EXPECT_EQ(bad->Frames(), 0);
    EXPECT_EQ(bad->Length(), 0.0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Sound/bad"));
}

TEST_F(AudioAssetTest, TheCacheKeepsADecodedClipNobodyHoldsUntilPastItsBudget) {
    AudioClipCache cache;
    std::weak_ptr<AudioClip> beep = cache.Get("Sound/beep");
    ASSERT_FALSE(beep.expired());  // held by the cache alone
    beep.lock()->Frames();
    const AudioDecodeCounts loaded = AudioClip::DecodeCounts();
    EXPECT_EQ(cache.Get("Sound/beep"), beep.lock());  // the next scene gets it back, decoded
    EXPECT_TRUE(beep.lock()->IsLoaded());
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, loaded.filesRead);
    EXPECT_EQ(cache.MemoryBytes(), 3 * sizeof(int16_t));

    // Past the budget, clips nobody else holds go, the oldest first; one in use stays.
    auto sweep = cache.Get("Sound/sweep");
    sweep->Frames();
    cache.SetBudget(1);
    EXPECT_TRUE(beep.expired());
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Get("Sound/sweep"), sweep);
}

}  // namespace
}  // namespace engine
