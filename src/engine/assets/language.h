#pragma once
// The language the player reads, as a two-letter code ("en", "ja", "es").
// English is the default and the language every text and picture exists in.
// Pictures with words in them have a copy per language under a folder named
// for it, beside the English one: "Textures/Captions/great" (English) and
// "Textures/Captions/ja/great" (Japanese).
//
// The game starts in the system's language where it has it (the desktop's
// locale, the browser's preferred languages), else English; the command
// line's --lang (the page's ?lang=) overrides that.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Language {
  public:
    static constexpr std::string_view ENGLISH = "en";
    // The languages the game ships, English first.
    static constexpr std::array<std::string_view, 3> SUPPORTED{"en", "ja", "es"};

    static const std::string& Current();
    // Main thread, before the first scene is built.
    static void SetCurrent(std::string code);

    // The current language's copy of a picture (or any asset), when it has
    // one; else `path` itself.
    static std::string LocalizedAssetPath(std::string_view path);

    static bool IsSupported(std::string_view code);
    // The supported language a locale name or language tag names
    // ("ja_JP.UTF-8", "es-MX", "EN", "ja@euro"), or empty: "C", "POSIX",
    // "fr_FR", "".
    static std::string Match(std::string_view tag);
    // The first supported language of `preferred` (the player's order), else
    // English.
    static std::string Pick(std::span<const std::string> preferred);

    // The locale that decides the language of messages: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty, as `getenv` reads them
    // (nothing when none is).
    static std::vector<std::string> LocalePreferences(
        const std::function<const char*(const char*)>& getenv);
    // The system's preferences: in a browser `navigator.languages`, on the
    // desktop LocalePreferences of the process's environment.
    static std::vector<std::string> SystemPreferences();
};

}  // namespace engine
