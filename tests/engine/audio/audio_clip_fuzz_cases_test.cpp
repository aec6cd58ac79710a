// Inputs the fuzz targets (scripts/fuzz.sh) once found to break the decoders,
// kept as hex so the fault stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_stream.h"
#include "engine/log/log.h"
#include "support/case_name.h"
#include "support/fuzz_case.h"
#include "support/wav_bytes.h"

namespace engine {
namespace {

using fuzz_case::FromHex;
using fuzz_case::PeakRssKib;

TEST(AudioClipFuzzCaseTest, AChunkClaimingGigabytesDecodesOnlyWhatIsThere) {
    // 285 bytes of WAV whose data chunk claims 3.2 GB: SDL used to allocate it all.
    const auto bytes = FromHex(
        "52494646a470000057415645666d7420100000000100010080bb0000007701000200100064617461807000c2"
        "0000000400120041246c287827b62b9c2ff73261332b38b138083a7a39cc3b4d3d0a429c43064378421548d3"
        "4b8b4eff50424fa94fd6520c505e4ec74c784ff15280525d520cb5ea547453d751d54e9f4f9d51284f1f4c3b"
        "4c234de54c264a0049a9432b437d3db239cd34cb30bd2c172a1826c127d027c3232823a400df3bff67fd69fd"
        "e4fb17fb0df9e0f752f541f26ef14cf194ede0e862e5e4e13b01ca017e01b0002802fd520346070d0ad300d4"
        "01bc04dc05d90a900c270d9a125916e717201d3d229326e4285c2ae52b5b2bd22f52310b322131c134633724"
        "3ba6001dfca7f876f6ecf5fef263f03eed19eb4c3e");
    ASSERT_EQ(bytes.size(), 285u);
    LogCapture log;
    const long peakBefore = PeakRssKib();
    const auto clip = AudioClip::Decode("oom", bytes);
    EXPECT_LT(PeakRssKib() - peakBefore, 64 * 1024) << "the claim was believed";
    if (clip) {
        EXPECT_LE(clip->Length(), 0.01f);  // 48 kHz mono, 16-bit: what the file holds
    }
}

// Damaged sound files, each decoded whole (an effect) and streamed (the
// music): a warning naming the clip, never more sound than the bytes hold
// (the rest silence), and no memory for what a header claims.
namespace damaged {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// A case of damaged_ogg_cases.txt: "name | what it did | hex".
Bytes FoundCase(const std::string& name) {
    std::ifstream in(WASHDAY_AUDIO_FUZZ_CASES);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + " |", 0) == 0) return FromHex(line.substr(line.rfind('|') + 2));
    return {};
}

Bytes TestClip(const char* file) {
    return ReadFile(std::filesystem::path(WASHDAY_AUDIO_TEST_DATA) / file);
}

// The CRC of an Ogg page (polynomial 0x04c11db7, as the format defines it).
uint32_t PageCrc(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// The clip with its last page's granule position (the length it states) set
// to `frames`, the page's checksum made right again: a lie the pages agree on.
Bytes LastPageClaims(Bytes ogg, uint64_t frames) {
    size_t last = 0;
    for (size_t at = 0; at + 27 <= ogg.size();) {
        size_t size = 27 + ogg[at + 26];
        for (int i = 0; i < ogg[at + 26]; ++i) size += ogg[at + 27 + i];
        last = at;
        at += size;
    }
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = uint8_t(frames >> (8 * i));
    const uint32_t crc = PageCrc(ogg.data() + last, ogg.size() - last);
    for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = uint8_t(crc >> (8 * i));
    return ogg;
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(std::min(bytes.size(), size));
    return bytes;
}

Bytes Poke(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) bytes.at(at++) = v;
    return bytes;
}

Bytes MonoWav(int frames) {
    return wav_bytes::Wav(1, 1, 48000, 16, wav_bytes::Bytes(std::vector<int16_t>(frames, 1000)));
}

struct DamagedCase {
    const char* name;
    std::function<Bytes()> bytes;
    int64_t mostFrames;  // what the bytes really hold; 0: nothing plays
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

// tone_440_660.ogg: 0.25 s of stereo at 44.1 kHz (11025 frames) in three
// pages, the third (from byte 4339) the audio. sweep_48k.ogg: 3 s at 48 kHz.
const DamagedCase kOggCases[] = {
    {"StbBadAlloc602", [] { return FoundCase("stb_bad_alloc_602"); }, 0},
    {"StbBadAlloc1261", [] { return FoundCase("stb_bad_alloc_1261"); }, 0},
    {"StbBadAlloc1379", [] { return FoundCase("stb_bad_alloc_1379"); }, 0},
    {"StbDoubleFree1855", [] { return FoundCase("stb_double_free_1855"); }, 0},
    {"StbOutOfMemory2610", [] { return FoundCase("stb_oom_2610"); }, 0},
    {"StbLeak2067", [] { return FoundCase("stb_leak_2067"); }, 0},
    {"VorbisSetUpFails8636", [] { return FoundCase("vorbis_fpe_8636"); }, 0},
    {"OggCutInItsSetupHeader", [] { return Cut(TestClip("tone_440_660.ogg"), 3000); }, 0},
    {"OggCutInItsAudio", [] { return Cut(TestClip("tone_440_660.ogg"), 5000); }, 0},
    {"OggAudioPageDamaged",
     [] {
         return Poke(TestClip("tone_440_660.ogg"), 5000, {1, 2, 3});
     },
     0},
    {"OggClaims2GB", [] { return LastPageClaims(TestClip("tone_440_660.ogg"), 540'000'000); }, 0},
    // What it holds: its 3 s and the padding of its last block, which the
    // true length would have cut.
    {"OggClaims12MinutesItDoesNotHold",
     [] { return LastPageClaims(TestClip("sweep_48k.ogg"), 35'000'000); }, 3 * 48000 + 1024},
};

const DamagedCase kWavCases[] = {
    {"WavDataChunkCutShort", [] { return Cut(MonoWav(200), 44 + 100); }, 50},
    {"WavRiffClaims4GB",
     [] {
         return Poke(MonoWav(200), 4, {0xf0, 0xff, 0xff, 0xff});
     },
     200},
    {"WavDataClaims4GB",
     [] {
         return Poke(MonoWav(200), 40, {0xf0, 0xff, 0xff, 0xff});
     },
     200},
    {"WavFormatClaims2GB",
     [] {
         return Poke(MonoWav(200), 16, {0xff, 0xff, 0xff, 0x7f});
     },
     0},
    {"WavNoChannels",
     [] {
         return Poke(MonoWav(200), 22, {0, 0});
     },
     0},
    {"WavNoSampleRate",
     [] {
         return Poke(MonoWav(200), 24, {0, 0, 0, 0});
     },
     0},
    {"WavZeroBitsPerSample",
     [] {
         return Poke(MonoWav(200), 34, {0, 0});
     },
     0},
};

class DamagedSoundTest : public ::testing::TestWithParam<DamagedCase> {
  protected:
    void SetUp() override {
        bytes = GetParam().bytes();
        ASSERT_FALSE(bytes.empty()) << GetParam().name;
    }
    // Frames that hold any sound.
    static int64_t Sounding(std::span<const int16_t> samples, int channels) {
        int64_t n = 0;
        for (size_t f = 0; f + channels <= samples.size(); f += channels)
            n += std::any_of(samples.begin() + f, samples.begin() + f + channels,
                             [](int16_t s) { return s != 0; });
        return n;
    }
    Bytes bytes;
};

constexpr long kFewMegabytesKib = 16 * 1024;

TEST_P(DamagedSoundTest, DecodedWholeItWarnsAndHoldsNoMoreThanItsBytes) {
    LogCapture log;
    const long peakBefore = PeakRssKib();
    const auto clip = AudioClip::Decode(GetParam().name, bytes);
    EXPECT_LT(PeakRssKib() - peakBefore, kFewMegabytesKib) << "a claim was believed";
    EXPECT_TRUE(log.Contains(LogType::Warning, std::string("'") + GetParam().name + "'"));
    EXPECT_LE(clip ? clip->Frames() : 0, GetParam().mostFrames);
}

// The music's way: streamed, a window at a time.
using DamagedOggStreamTest = DamagedSoundTest;

TEST_P(DamagedOggStreamTest, ItWarnsOrPlaysWhatItHoldsThenSilence) {
    LogCapture log;
    const long peakBefore = PeakRssKib();
    const auto clip = AudioClip::Stream(GetParam().name, bytes);
    int64_t sounding = 0;
    if (clip) {
        ClipStream stream(clip);
        // The first minute and a jump to the stated end, as a looping music plays.
        const int64_t end = std::min<int64_t>(clip->Frames(), 60 * 48000);
        for (int64_t at = 0; at < end;) {
            const ClipWindow w = stream.At(at);
            sounding +=
                Sounding({w.Frame(at, clip->Channels()), size_t((w.End() - at) * clip->Channels())},
                         clip->Channels());
            at = w.End();
        }
        if (clip->Frames() > 0) stream.At(clip->Frames() - 1);
    }
    EXPECT_LT(PeakRssKib() - peakBefore, kFewMegabytesKib) << "a claim was believed";
    EXPECT_LE(sounding, GetParam().mostFrames);
    if (sounding == 0) {
        EXPECT_TRUE(log.Contains(LogType::Warning, std::string("'") + GetParam().name + "'"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ogg, DamagedSoundTest, ::testing::ValuesIn(kOggCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Wav, DamagedSoundTest, ::testing::ValuesIn(kWavCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Ogg, DamagedOggStreamTest, ::testing::ValuesIn(kOggCases), CaseName());

}  // namespace damaged

}  // namespace
}  // namespace engine
