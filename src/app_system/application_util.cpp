#include "app_system/application_util.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/log/log.h"

extern char** environ;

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

#if (defined(__linux__) && !defined(__ANDROID__)) || (defined(__APPLE__) && TARGET_OS_OSX)
#define WASHDAY_SPAWN_OPENER 1

// The opener may keep running while the browser starts (or, with some desktops,
// until it closes), so it is never waited for; finished ones are collected on
// the next call.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapFinishedChildren() {
    auto& children = Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = waitpid(pid, &status, WNOHANG);
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   children.end());
}

bool SpawnOpener(const std::string& url) {
#if defined(__APPLE__)
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    ReapFinishedChildren();
    std::vector<char*> argv = {const_cast<char*>(program), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::Log::Warning(std::string("OpenURL: could not start ") + program + ": " +
                             std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}
#endif

}  // namespace

bool ApplicationUtil::OpenURL(const std::string& url) {
    if (!HasScheme(url)) {
        engine::Log::Warning("OpenURL: not an address with a scheme; ignored");
        return false;
    }
    if (const UrlOpener& opener = CustomOpener()) return opener(url);
#ifdef WASHDAY_SPAWN_OPENER
    return SpawnOpener(url);
#else
    engine::Log::Warning("OpenURL: no URL opener installed on this platform");
    return false;
#endif
}

void ApplicationUtil::SetUrlOpener(UrlOpener opener) {
    CustomOpener() = std::move(opener);
}

}  // namespace app_system
