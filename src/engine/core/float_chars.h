#pragma once
// std::from_chars and std::to_chars for floating point: locale-independent
// text, read back exactly. The browser build's C++ library has only their
// integer forms; there these do the same with strtod / snprintf (whose locale
// is always "C" in that build).
#include <charconv>

namespace engine {

// As std::from_chars(first, last, value) with chars_format::general: an
// optional '-', digits with an optional point and exponent, or inf / nan;
// value is left alone unless the text is a number in range.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// As std::to_chars(first, last, value, chars_format::fixed): the fewest
// decimals that read back as value.
std::to_chars_result FixedToChars(char* first, char* last, float value);

// The strtod / snprintf forms themselves, on every build (the tests hold
// them to the standard library's answers).
namespace portable {
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::to_chars_result FixedToChars(char* first, char* last, float value);
}  // namespace portable

}  // namespace engine
