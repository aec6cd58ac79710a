#include "app_system/unicode_util.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace app_system {
namespace {

const utf8proc_uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

// Decodes the code point at the start of text; the length is negative for a
// broken sequence.
utf8proc_ssize_t Decode(std::string_view text, utf8proc_int32_t& cp) {
    return utf8proc_iterate(Bytes(text), static_cast<utf8proc_ssize_t>(text.size()), &cp);
}

std::string ToNfc(std::string_view element) {
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t len =
        utf8proc_map(Bytes(element), static_cast<utf8proc_ssize_t>(element.size()), &out,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (len < 0) return std::string(element);
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(len));
}

bool IsMatch(std::string_view element, const UnicodeUtil::MatchDelegate& predicate) {
    return UnicodeUtil::IsSurrogateCharacter(element) || (predicate && predicate(element));
}

}  // namespace

std::vector<std::string_view> UnicodeUtil::TextElements(std::string_view text) {
    std::vector<std::string_view> elements;
    size_t start = 0;
    size_t pos = 0;
    utf8proc_int32_t prev = -1;  // -1: no code point before (start, or after a broken byte)
    utf8proc_int32_t state = 0;
    while (pos < text.size()) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t len = Decode(text.substr(pos), cp);
        if (len <= 0) {
            // A broken byte stands alone: close what came before, emit it.
            if (pos > start) elements.push_back(text.substr(start, pos - start));
            elements.push_back(text.substr(pos, 1));
            ++pos;
            start = pos;
            prev = -1;
            state = 0;
            continue;
        }
        if (prev >= 0 && utf8proc_grapheme_break_stateful(prev, cp, &state)) {
            elements.push_back(text.substr(start, pos - start));
            start = pos;
        }
        prev = cp;
        pos += static_cast<size_t>(len);
    }
    if (pos > start) elements.push_back(text.substr(start, pos - start));
    return elements;
}

bool UnicodeUtil::IsSurrogateCharacter(std::string_view element) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t len = Decode(element, cp);
    if (len <= 0) return true;                                   // broken sequence
    if (static_cast<size_t>(len) < element.size()) return true;  // several code points
    if (cp > 0xFFFF) return true;                                // a UTF-16 surrogate pair
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
            return true;
        default:
            break;
    }
    return cp >= 0x2600 && cp <= 0x27BF;
}

std::string UnicodeUtil::TrimSurrogate(const std::string& text,
                                       const MatchDelegate& isAdditionalMatchDelegate) {
    if (text.empty()) return text;
    std::string result;
    result.reserve(text.size());
    for (std::string_view element : TextElements(text)) {
        if (IsMatch(element, isAdditionalMatchDelegate)) continue;
        result += ToNfc(element);
    }
    return result;
}

bool UnicodeUtil::IsContainSurrogate(const std::string& text,
                                     const MatchDelegate& isAdditionalMatchDelegate) {
    if (text.empty()) return false;
    for (std::string_view element : TextElements(text)) {
        if (IsMatch(element, isAdditionalMatchDelegate)) return true;
    }
    return false;
}

}  // namespace app_system
