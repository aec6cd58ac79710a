#include "engine/platform/url_launcher.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#if (defined(__linux__) && !defined(__ANDROID__)) || (defined(__APPLE__) && TARGET_OS_OSX)
#define WASHDAY_SPAWN_OPENER 1
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/log/log.h"

namespace engine {

#ifdef WASHDAY_SPAWN_OPENER
namespace {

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

}  // namespace

bool LaunchUrlOpener(const std::string& url) {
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
        Log::Warning(std::string("OpenURL: could not start ") + program + ": " + std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}
#elif defined(__EMSCRIPTEN__)
namespace {
// A new tab, with no way back to the game's page (noopener). The browser
// allows it while the tap that asked for it is recent.
EM_JS(int, OpenInNewTab, (const char* url), {
    var address = UTF8ToString(url);
    if (address.slice(0, 8).toLowerCase() != 'https://') return 0;
    window.open(address, '_blank', 'noopener');
    return 1;
});
}  // namespace

bool LaunchUrlOpener(const std::string& url) {
    if (OpenInNewTab(url.c_str()) != 0) return true;
    Log::Warning("OpenURL: only https addresses are opened in the page");
    return false;
}
#else
bool LaunchUrlOpener(const std::string&) {
    Log::Warning("OpenURL: no URL opener installed on this platform");
    return false;
}
#endif

}  // namespace engine
