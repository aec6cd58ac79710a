#include "app_system/application_util.h"

#include "engine/log/log.h"
#include "engine/platform/url_launcher.h"

namespace app_system {

namespace {

ApplicationUtil::UrlOpener& CustomOpener() {
    static ApplicationUtil::UrlOpener opener;
    return opener;
}

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) followed by ':'.
// This also keeps the opener from reading the text as one of its options.
bool HasScheme(std::string_view url) {
    const auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (url.empty() || !isAlpha(url[0])) return false;
    for (size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return true;
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

}  // namespace

bool ApplicationUtil::OpenURL(const std::string& url) {
    if (!HasScheme(url)) {
        engine::Log::Warning("OpenURL: not an address with a scheme; ignored");
        return false;
    }
    if (const UrlOpener& opener = CustomOpener()) return opener(url);
    return engine::LaunchUrlOpener(url);
}

void ApplicationUtil::SetUrlOpener(UrlOpener opener) {
    CustomOpener() = std::move(opener);
}

}  // namespace app_system
