// Inputs the picture fuzz target (scripts/fuzz.sh) once found, kept as hex.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/image.h"
#include "support/fuzz_case.h"

namespace {

using fuzz_case::FromHex;
using fuzz_case::PeakRssKib;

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
