// Inputs the picture fuzz target (scripts/fuzz.sh) once found, kept as hex.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/image.h"

namespace {

std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ImageFuzzCaseTest, AHeaderClaimingGigapixelsIsRefusedBeforeDecoding) {
    // 22 bytes of a TGA header that claims a picture of billions of bytes.
    const auto bytes = FromHex("020002101110105036101010faff0110100016a3a000");
    engine::LogCapture log;
    const long peakBefore = PeakRssKib();
    EXPECT_FALSE(engine::Image::Decode(bytes));
    EXPECT_LT(PeakRssKib() - peakBefore, 64 * 1024) << "the claim was believed";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Picture refused"));
}

}  // namespace
