#include "app_system/string_util.h"

#include <utf8proc.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/float_chars.h"

namespace app_system {
namespace {

// Applies a simple (one code point to one code point) case mapping to the first
// code point of text. Invalid UTF-8 is left as it is.
std::string MapFirstCodePoint(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    if (text.empty()) return std::string(text);
    utf8proc_int32_t cp = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const utf8proc_ssize_t len =
        utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size()), &cp);
    if (len <= 0) return std::string(text);
    utf8proc_uint8_t buf[4];
    const utf8proc_ssize_t outLen = utf8proc_encode_char(map(cp), buf);
    std::string result(reinterpret_cast<const char*>(buf), static_cast<size_t>(outLen));
    result.append(text.substr(static_cast<size_t>(len)));
    return result;
}

// Adds one to the last digit of a decimal digit string, carrying leftwards.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string StringUtil::ToSigned(int value) {
    if (value == 0) return "+";
    if (value > 0) return "+" + std::to_string(value);
    return "-" + std::to_string(-static_cast<int64_t>(value));
}

std::string StringUtil::ToSigned(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Round the shortest decimal that reads back as this float, so 0.35f
    // rounds as 0.35 (to .4) and not as its binary value 0.3499999940...
    char buf[64];
    const auto res = engine::FixedToChars(buf, buf + sizeof buf, std::fabs(value));
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t point = text.find('.');
    std::string integer(text.substr(0, point));
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    char tenth = fraction.size() > 0 ? fraction[0] : '0';
    const char hundredth = fraction.size() > 1 ? fraction[1] : '0';
    if (hundredth >= '5') {
        if (tenth == '9') {
            tenth = '0';
            IncrementDigits(integer);
        } else {
            ++tenth;
        }
    }

    const bool integerIsZero = integer.find_first_not_of('0') == std::string::npos;
    if (integerIsZero && tenth == '0') return "+";  // zero, or rounded to zero
    std::string result(value < 0 ? "-" : "+");
    if (!integerIsZero) result += integer;
    if (tenth != '0') {
        result += '.';
        result += tenth;
    }
    return result;
}

std::string StringUtil::SnakeToUpperCamel(const std::string& str, std::string_view separater) {
    if (str.empty()) return str;
    std::string result;
    bool first = true;
    size_t start = 0;
    while (start <= str.size()) {
        size_t end = str.find('_', start);
        if (end == std::string::npos) end = str.size();
        if (end > start) {
            if (!first) result.append(separater);
            result += MapFirstCodePoint(std::string_view(str).substr(start, end - start),
                                        utf8proc_toupper);
            first = false;
        }
        start = end + 1;
    }
    return result;
}

std::string StringUtil::SnakeToLowerCamel(const std::string& str) {
    if (str.empty()) return str;
    // Lower-cases the first character of the joined result, so a leading
    // underscore ("_foo_bar") still gives "fooBar".
    return MapFirstCodePoint(SnakeToUpperCamel(str, ""), utf8proc_tolower);
}

std::string StringUtil::TrimDelimiter(const std::string& str, std::string_view delimiter) {
    const size_t at = str.find(delimiter);
    if (at == std::string::npos) return str;
    return str.substr(at + delimiter.size());
}

}  // namespace app_system
