#pragma once
// Which kind of device this build of the game is for. Only the platform layer
// reads the compiler's platform macros; the game asks these.
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

constexpr bool IsIPhoneBuild() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

constexpr bool IsAndroidBuild() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

constexpr bool IsBrowserBuild() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

}  // namespace engine
