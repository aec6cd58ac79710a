#pragma once
// The language the player reads, as a two-letter code ("en", "ja", "es").
// English is the default and the language every text and picture exists in.
// Pictures with words in them have a copy per language under a folder named
// for it, beside the English one: "Textures/Captions/great" (English) and
// "Textures/Captions/ja/great" (Japanese).
#include <string>
#include <string_view>

namespace engine {

class Language {
  public:
    static constexpr std::string_view ENGLISH = "en";

    static const std::string& Current();
    // Main thread, before the first scene is built.
    static void SetCurrent(std::string code);

    // The current language's copy of a picture (or any asset), when it has
    // one; else `path` itself.
    static std::string LocalizedAssetPath(std::string_view path);
};

}  // namespace engine
