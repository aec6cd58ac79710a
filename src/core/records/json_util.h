#pragma once
// JSON text of any described class, with the same rules as the stored records:
// members named as the fields, only declared fields read back, and a broken
// text or a mismatched value logged as an error.
#include <optional>
#include <string>
#include <string_view>

#include "core/records/record_fields.h"
#include "engine/log/log.h"

class JsonUtil {
  public:
    JsonUtil() = delete;

    template <class T>
    static std::string GetSerialize(const T& value) {
        return record_fields::ToJson(value).dump();
    }

    // The value read from text over a default-constructed T; nothing (and an
    // error in the log) when the text is not valid JSON or a field mismatches.
    template <class T>
    static std::optional<T> GetDeserialize(std::string_view text) {
        try {
            T value{};
            record_fields::FromJson(record_fields::Json::parse(text), value);
            return value;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            return std::nullopt;
        }
    }
};
