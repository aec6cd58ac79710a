#include "engine/assets/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/assets/assets.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The browser's languages in the player's order, joined by commas ("ja-JP,en").
// (JavaScript, which the formatter would take for C++.)
// clang-format off
EM_JS(int, washday_browser_languages, (char* buffer, int size), {
    var nav = typeof navigator == 'object' ? navigator : {};
    var list = nav.languages && nav.languages.length ? nav.languages
             : nav.language ? [nav.language] : [];
    var joined = Array.prototype.join.call(list, ',');
    stringToUTF8(joined, buffer, size);
    return joined.length;
});
// clang-format on
#endif

namespace engine {

namespace {
std::string& CurrentCode() {
    static std::string code(Language::ENGLISH);
    return code;
}
}  // namespace

const std::string& Language::Current() {
    return CurrentCode();
}

void Language::SetCurrent(std::string code) {
    CurrentCode() = code.empty() ? std::string(ENGLISH) : std::move(code);
}

std::string Language::LocalizedAssetPath(std::string_view path) {
    const std::string& code = Current();
    if (code == ENGLISH) return std::string(path);
    const size_t slash = path.rfind('/');
    std::string localized = slash == std::string_view::npos
                                ? code + "/" + std::string(path)
                                : std::string(path.substr(0, slash + 1)) + code + "/" +
                                      std::string(path.substr(slash + 1));
    return Assets::Exists(localized) ? localized : std::string(path);
}

bool Language::IsSupported(std::string_view code) {
    return std::find(SUPPORTED.begin(), SUPPORTED.end(), code) != SUPPORTED.end();
}

std::string Language::Match(std::string_view tag) {
    // The language is what comes before the region, the code set and the
    // modifier: "es" of "es_MX.UTF-8@euro" or of "es-419".
    const size_t end = tag.find_first_of("_-.@");
    std::string code(tag.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return IsSupported(code) ? code : std::string();
}

std::string Language::Pick(std::span<const std::string> preferred) {
    for (const std::string& tag : preferred)
        if (std::string code = Match(tag); !code.empty()) return code;
    return std::string(ENGLISH);
}

std::vector<std::string> Language::LocalePreferences(
    const std::function<const char*(const char*)>& getenv) {
    // As the C library decides the language of messages: the first one set
    // wins, even when it names a language we don't have.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = getenv(name); value && *value) return {value};
    return {};
}

std::vector<std::string> Language::SystemPreferences() {
#if defined(__EMSCRIPTEN__)
    char buffer[512];
    std::vector<std::string> tags;
    if (washday_browser_languages(buffer, sizeof buffer) <= 0) return tags;
    std::string_view rest(buffer);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (comma != 0) tags.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return tags;
#else
    return LocalePreferences([](const char* name) { return std::getenv(name); });
#endif
}

}  // namespace engine
