#pragma once
// Signed number texts and identifier casing.
#include <string>
#include <string_view>

namespace app_system {

class StringUtil {
  public:
    StringUtil() = delete;

    // Custom number format "+#;-#": "+5", "-5", and zero as a lone "+"
    // (the digit placeholder prints nothing for zero).
    static std::string ToSigned(int value);
    // Custom number format "+#.#;-#.#": at most one decimal, rounded half away
    // from zero on the value's shortest decimal form; no leading zero before the
    // point ("+.5"), no ".0"; a value that rounds to zero is a lone "+".
    static std::string ToSigned(float value);

    // "snake_case_name" -> pieces joined by separater, each starting upper case.
    // Empty pieces (doubled or edge underscores) are dropped, so a text of
    // underscores only gives an empty text.
    static std::string SnakeToUpperCamel(const std::string& str, std::string_view separater = "");
    // As SnakeToUpperCamel without separater, first character lower case.
    static std::string SnakeToLowerCamel(const std::string& str);

    // The part of str after the first delimiter; str itself without one.
    static std::string TrimDelimiter(const std::string& str, std::string_view delimiter);
};

}  // namespace app_system
