#pragma once
// Filtering of characters that the game's fonts cannot draw: emoji, other
// characters outside the basic plane, combining marks and the symbol/dingbat
// block. Texts are UTF-8 and are walked by user-perceived characters (extended
// grapheme clusters).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app_system {

class UnicodeUtil {
  public:
    UnicodeUtil() = delete;

    // Extra test on one text element (a grapheme cluster, as UTF-8).
    using MatchDelegate = std::function<bool(std::string_view element)>;

    // The text without its surrogate characters and without the elements the
    // optional predicate matches; each kept element in NFC.
    static std::string TrimSurrogate(const std::string& text,
                                     const MatchDelegate& isAdditionalMatchDelegate = nullptr);
    // Whether some element is a surrogate character or matches the predicate.
    static bool IsContainSurrogate(const std::string& text,
                                   const MatchDelegate& isAdditionalMatchDelegate = nullptr);

    // An element is a surrogate character when it takes more than one UTF-16
    // code unit (several code points, or one above U+FFFF), when it is a broken
    // UTF-8 sequence (what a lone surrogate becomes here), a combining mark, or
    // lies in U+2600..U+27BF.
    static bool IsSurrogateCharacter(std::string_view element);

    // The text split into its grapheme clusters. Each broken UTF-8 byte is an
    // element of its own.
    static std::vector<std::string_view> TextElements(std::string_view text);
};

}  // namespace app_system
