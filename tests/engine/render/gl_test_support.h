#pragma once
// For tests that open GL contexts: picks the offscreen video driver when none
// is set, and keeps SDL video and the GL library loaded for the rest of the
// process. Mesa and SDL unload the driver when the last GL window closes; the
// memory its globals held would then read as leaked at exit.
#include <SDL.h>

#include <cstdlib>

namespace engine_test {

inline void KeepGlLoaded() {
    static bool done = [] {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_LoadLibrary(nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace engine_test
