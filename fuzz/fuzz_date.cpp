// Date and time texts: parsed or refused with std::invalid_argument, never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app_system/net_util.h"
#include "app_system/timestamp_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        app_system::NetUtil::FromDateTime(text);
    } catch (const std::invalid_argument&) {
    }
    try {
        app_system::TimestampUtil::FromDateTime(text);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
