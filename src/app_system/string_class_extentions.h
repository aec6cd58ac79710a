#pragma once
// Text shorthands: emptiness tests, composite formatting ("{0}", "{1}" ...) and
// the rich-text size and colour tags of the text labels.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/log/log.h"

class StringClassExtentions {
  public:
    StringClassExtentions() = delete;

    static constexpr const char* FORMAT_SIZE = "<size={0}>{1}</size>";
    static constexpr const char* FORMAT_COLOR = "<color={0}>{1}</color>";

    // A null C string counts as empty.
    static bool IsNullOrEmpty(const char* self) { return self == nullptr || *self == '\0'; }
    static bool IsNullOrEmpty(std::string_view self) { return self.empty(); }
    static bool IsNotNullOrEmpty(const char* self) { return !IsNullOrEmpty(self); }
    static bool IsNotNullOrEmpty(std::string_view self) { return !IsNullOrEmpty(self); }

    // Composite formatting: "{0}" is the first argument, "{1}" the second, and
    // "{{" / "}}" are literal braces. A malformed format or a missing argument
    // logs an error and gives self unchanged rather than throwing.
    template <typename... Args>
    static std::string FormatString(std::string_view self, Args&&... args) {
        try {
            return fmt::format(fmt::runtime(self), std::forward<Args>(args)...);
        } catch (const fmt::format_error& e) {
            engine::Log::Error(
                fmt::format("StringClassExtentions.FormatString() {}: {}", e.what(), self));
            return std::string(self);
        }
    }

    // "<size=messageSize>message</size>"
    static std::string FormatSize(std::string_view message, int messageSize);
    // "<color=colorCode>message</color>"
    static std::string FormatColor(std::string_view message, std::string_view colorCode);
};
