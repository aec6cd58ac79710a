// Picture file bytes (PNG and whatever else the decoder takes).
#include <cstddef>
#include <cstdint>

#include "engine/log/log.h"
#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    engine::Image::Decode(std::span<const uint8_t>(data, size));
    return 0;
}
