// The "Config/option" JSON (the contact pages): the addresses are read or
// refused with a message, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"
#include "ui/pelmar_option_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PelmarOptionView::ContactUrlSetting(text, "AndroidContactUrl");
    PelmarOptionView::ContactUrlSetting(text, "IosContactUrl");
    return 0;
}
