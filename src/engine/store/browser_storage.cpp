#include "engine/store/browser_storage.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/core/frame_parts.h"

// The page's side lives in its start-up script (platform/web/pre.js).
EM_JS(int, washday_storage_problem, (char* buffer, int size), {
    var problem = Module.washdayStorageProblem || "";
    stringToUTF8(problem, buffer, size);
    return problem.length;
});
EM_JS(void, washday_flush_saves, (), {
    if (Module.washdayFlushSaves) Module.washdayFlushSaves();
});
#endif

namespace engine::browser_storage {

namespace {
std::function<void(const std::string&)>& FailureListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}
}  // namespace

const char* SaveDir() {
#if defined(__EMSCRIPTEN__)
    return "/saves";
#else
    return "";
#endif
}

std::string StartupProblem() {
#if defined(__EMSCRIPTEN__)
    char buffer[512];
    if (washday_storage_problem(buffer, sizeof buffer) > 0) return buffer;
#endif
    return {};
}

void Flush() {
#if defined(__EMSCRIPTEN__)
    FramePart part("storage copy");
    washday_flush_saves();
#endif
}

void SetFlushFailureListener(std::function<void(const std::string&)> listener) {
    FailureListener() = std::move(listener);
}

const char* JournalMode() {
#if defined(__EMSCRIPTEN__)
    return "delete";
#else
    return "wal";
#endif
}

}  // namespace engine::browser_storage

#if defined(__EMSCRIPTEN__)
// Called by the page when a copy to the persistent storage failed.
extern "C" EMSCRIPTEN_KEEPALIVE void washday_saves_not_flushed(const char* reason) {
    if (const auto& listener = engine::browser_storage::FailureListener())
        listener(reason ? reason : "unknown error");
}
#endif
