// A stored record's text: reading it either takes the fields or fails cleanly.
#include <cstddef>
#include <cstdint>

#include "core/records/option_data.h"
#include "core/records/record_fields.h"
#include "core/records/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = record_fields::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        template_::SaveData save;
        record_fields::FromJson(json, save);
        record_fields::ToJson(save).dump();
    } catch (const std::exception&) {
    }
    try {
        template_::OptionData option;
        record_fields::FromJson(json, option);
    } catch (const std::exception&) {
    }
    return 0;
}
