// Inputs the fuzz targets (scripts/fuzz.sh) once found to break the decoders,
// kept as hex so the fault stays fixed.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "support/fuzz_case.h"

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
    engine::LogCapture log;
    const long peakBefore = PeakRssKib();
    const auto clip = engine::AudioClip::Decode("oom", bytes);
    EXPECT_LT(PeakRssKib() - peakBefore, 64 * 1024) << "the claim was believed";
    if (clip) {
        EXPECT_LE(clip->Length(), 0.01f);  // 48 kHz mono, 16-bit: what the file holds
    }
}

}  // namespace
