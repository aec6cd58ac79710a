#include "engine/core/float_chars.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result FixedToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}

#else

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FloatFromChars(first, last, value);
}
std::to_chars_result FixedToChars(char* first, char* last, float value) {
    return portable::FixedToChars(first, last, value);
}

#endif

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithWord(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the longest prefix from_chars would read, or first when none.
const char* NumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return p + 8;
    if (StartsWithWord(p, last, "inf")) return p + 3;
    if (StartsWithWord(p, last, "nan")) return p + 3;
    bool digits = false;
    while (p != last && IsDigit(*p)) ++p, digits = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, digits = true;
    }
    if (!digits) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* end = NumberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod wants a terminated copy: on the stack for the usual short
    // number (a mesh file has tens of thousands of them).
    const size_t length = static_cast<size_t>(end - first);
    char shortCopy[64];
    std::string longCopy;
    const char* text = shortCopy;
    if (length < sizeof shortCopy) {
        std::memcpy(shortCopy, first, length);
        shortCopy[length] = '\0';
    } else {
        longCopy.assign(first, end);
        text = longCopy.c_str();
    }
    errno = 0;
    char* stop = nullptr;
    const T parsed =
        sizeof(T) == sizeof(float) ? std::strtof(text, &stop) : std::strtod(text, &stop);
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result portable::FloatFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result portable::FloatFromChars(const char* first, const char* last,
                                                double& value) {
    return Parse(first, last, value);
}

std::to_chars_result portable::FixedToChars(char* first, char* last, float value) {
    char buffer[128];
    for (int decimals = 0; decimals < 60; ++decimals) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (n <= 0 || n >= static_cast<int>(sizeof buffer)) break;
        if (std::strtof(buffer, nullptr) != value && decimals + 1 < 60) continue;
        if (n > last - first) return {last, std::errc::value_too_large};
        std::memcpy(first, buffer, static_cast<size_t>(n));
        return {first + n, std::errc()};
    }
    return {last, std::errc::value_too_large};
}

}  // namespace engine
